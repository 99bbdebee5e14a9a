// The game controller's account work: the periodic check of the accepted event code and the
// registration sent once a destination is near.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/Network.h"
#include "game/app/GameController.h"
#include "game/server/PasswordsController.h"
#include "tests/game/server/AccountGame.h"

using game::GameController;
using game::PasswordsController;
using game::RegisterState;

namespace account_test {
namespace {

// Adds a count of code list downloads and a way to step to a fixed game time, so the tests can pin
// the 600 second interval from both sides.
class AccountDuties : public AccountGame {
protected:
    // A running total over everything the server has recorded, not the requests since the last
    // call: the tests therefore expect 1, then 2, then 3.
    size_t CodeDownloads() { return Server.Seen("GET", "/passwordsravok").size(); }
    // Takes an absolute time and steps only the rest of the way: at game time 10, a target of 599
    // steps 589 seconds. The target must lie ahead of the clock.
    void StepToGameTime(double seconds) { StepSeconds(seconds - Engine().GameTime()); }
};

TEST_F(AccountDuties, AcceptedCodeIsCheckedAgainOnlyAfterMoreThan600Seconds) {
    Server.SetList("passwords", {Code(201, "heroi-0001", "", "101")});
    Boot("Ok", "ravok");
    WaitForDestinations();
    PasswordsController& passwords = *PasswordsController::Instance;
    // The verification is started straight on the controller, without a screen. It downloads the
    // code list itself, which is the first of the downloads counted below.
    engine::TaskHandle first = passwords.StartTask(passwords.VerifyPassword("heroi-0001", "101"));
    ASSERT_TRUE(StepUntil([&] { return first.Done(); }));
    ASSERT_EQ(passwords.State, PasswordsController::PasswordState::SUCCESS);
    ASSERT_EQ(CodeDownloads(), 1u);

    // Just short of the interval: the count of 1 is still the download made by the verification.
    StepToGameTime(599);
    EXPECT_EQ(CodeDownloads(), 1u);
    // The server dropped the code meanwhile: the check turns the success into RENEW.
    Server.SetList("passwords", nlohmann::json::array());
    // Crossing 600 makes the check due, but its request may need some more frames to reach the
    // server, so the download is waited for rather than expected at once.
    StepToGameTime(601);
    ASSERT_TRUE(StepUntil([&] { return CodeDownloads() == 2u; }));
    // The server records the request before the game has handled the answer, so the state needs a
    // wait of its own. The result is ignored because the next line reports the state actually
    // reached.
    StepUntil([&] { return passwords.State != PasswordsController::PasswordState::SUCCESS; });
    EXPECT_EQ(passwords.State, PasswordsController::PasswordState::RENEW);
    // The one PUT belongs to the first acceptance. A second would mean that the repeated check had
    // marked a code again.
    EXPECT_EQ(Server.Seen("PUT").size(), 1u) << "nothing accepted, nothing marked";

    // The second check came shortly after 600, so at 1200 fewer than 600 seconds have passed since
    // it. By 1202 the interval is over and the third download follows.
    StepToGameTime(1200);
    EXPECT_EQ(CodeDownloads(), 2u) << "at most one check every 600 seconds";
    StepToGameTime(1202);
    EXPECT_TRUE(StepUntil([&] { return CodeDownloads() == 3u; }));
}

// Two reasons for not checking, tried in one run: first no code has been accepted, then one has,
// but the near destination does not use codes.
TEST_F(AccountDuties, NoCheckWithoutAnAcceptedCodeOrForADestinationWithoutCodes) {
    auto destination = Destination101();
    destination["destinos_ravok_use_passwords"] = "";
    // The changed destination must be in the list before the boot, as the game downloads it from
    // there.
    Server.SetList("destinos", {destination});
    Server.SetList("passwords", {Code(201, "heroi-0001", "", "101")});
    Boot("Ok", "ravok");
    WaitForDestinations();
    StepToGameTime(610);
    EXPECT_EQ(CodeDownloads(), 0u) << "no code accepted yet";

    PasswordsController& passwords = *PasswordsController::Instance;
    engine::TaskHandle first = passwords.StartTask(passwords.VerifyPassword("heroi-0001", "101"));
    ASSERT_TRUE(StepUntil([&] { return first.Done(); }));
    // The code was accepted soon after 610, so by 1300 roughly 690 seconds have gone by and a
    // check would have been due. The single download is the verification's own.
    StepToGameTime(1300);
    EXPECT_EQ(CodeDownloads(), 1u) << "the near destination asks for no code";
}

TEST_F(AccountDuties, RegistrationIsSentOnceADestinationIsNear) {
    struct Case {
        const char* Name;
        // Stored before the task starts. Only the cases with "Wait" and a player name lead to a
        // request.
        const char* Registered;
        const char* UserName;
        const char* Shopping;
        const char* SentName;  // nullptr: nothing is sent
        const char* After;     // "AlreadyMadeRegister" at the end
    };
    // The shopping centre travels inside the name field, joined by a bar: "Ana Lima" and "Shopping
    // Leste" give "Ana Lima | Shopping Leste". With no centre the name goes alone, without the
    // bar.
    const Case cases[] = {
        {"WithShoppingCentre", "Wait", "Ana Lima", "Shopping Leste", "Ana Lima | Shopping Leste",
         "Ok"},
        {"EmptyShoppingCentre", "Wait", "Ana Lima", "", "Ana Lima", "Ok"},
        {"AlreadyStored", "Ok", "Ana Lima", "", nullptr, "Ok"},
        {"EmptyName", "Wait", "", "Shopping Leste", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartGame();
        // Settings outlive a restart, so without this the "Ok" stored by one case would still be
        // there in the next.
        engine::Settings().DeleteAll();
        // The base for this case: the check below asks for one more than this, whatever earlier
        // cases left on record.
        size_t before = Server.Seen("POST").size();
        // Registered in this run, as the registration screen does after the start.
        Boot("", "ravok");
        // Written only after the boot. A "Wait" already stored at the start would be sent by the
        // game controller itself, and the task under test would not be the only sender.
        SetSetting(RegisterState::ALREADY_MADE_REGISTER, c.Registered);
        SetSetting(RegisterState::USER_NAME, c.UserName);
        SetSetting(RegisterState::USER_EMAIL, "ana@example.com");
        SetSetting(RegisterState::USER_PHONE, "11 5555-0101");
        SetSetting(RegisterState::SHOPPING_CENTER, c.Shopping);

        // The registration screen owns the task; nothing happens before a destination is near.
        game::DestinationController& destinations = WaitForDestinations();
        // Tracking stops before the near destination is cleared, since a running tracker could
        // fill it in again.
        destinations.SetKeepTracking(false);
        destinations.NearDestiny = nullptr;
        auto& screen = Engine().CreateObject("Screen").AddComponent<engine::Behaviour>();
        engine::TaskHandle sending = screen.StartTask(GameController::Instance->RegisterPlayer());
        StepFrames(20);
        // This holds for the cases that send nothing too: the task waits for a destination before
        // it ends in any of them.
        EXPECT_FALSE(sending.Done());
        destinations.SetKeepTracking(true);
        ASSERT_TRUE(StepUntil([&] { return sending.Done(); }));
        // Lets the controller's own tasks run out first, so that a late second request would still
        // be counted.
        StepUntil([&] { return GameController::Instance->RunningTaskCount() == 0; });

        std::vector<SeenRequest> posts = Server.Seen("POST");
        if (c.SentName) {
            ASSERT_EQ(posts.size(), before + 1);
            const httplib::Params& form = posts.back().Params;
            // A missing field reads as "<absent>", which keeps it apart from an empty one and
            // avoids reading past the end of the form.
            auto field = [&](const char* key) {
                auto it = form.find(key);
                return it == form.end() ? std::string("<absent>") : it->second;
            };
            EXPECT_EQ(field("clientes_ravok_name"), c.SentName);
            EXPECT_EQ(field("clientes_ravok_email"), "ana@example.com");
            EXPECT_EQ(field("clientes_ravok_phone"), "11 5555-0101");
            // This is the ID of the near destination, not the centre the player typed, which is
            // part of the name.
            EXPECT_EQ(field("clientes_ravok_shopping"), "101");
            EXPECT_EQ(field("clientes_ravok_uniqueID"), "TEST-DEVICE-0001");
            EXPECT_TRUE(Log.Contains("ID Shopping = 101"));
        } else {
            EXPECT_EQ(posts.size(), before);
        }
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), c.After);
    }
}

// The task belongs to the screen, so destroying the screen while it waits must end it, even though
// a destination comes near afterwards.
TEST_F(AccountDuties, RegistrationWhoseScreenWentEndsWithoutSending) {
    Boot("", "ravok");
    SetSetting(RegisterState::ALREADY_MADE_REGISTER, "Wait");
    SetSetting(RegisterState::USER_NAME, "Ana Lima");
    game::DestinationController& destinations = WaitForDestinations();
    destinations.SetKeepTracking(false);
    destinations.NearDestiny = nullptr;
    auto& screen = Engine().CreateObject("Screen").AddComponent<engine::Behaviour>();
    screen.StartTask(GameController::Instance->RegisterPlayer());
    engine::Destroy(screen.Owner());
    // One frame for the engine to remove the screen before tracking can supply a destination
    // again.
    StepFrames(1);
    destinations.SetKeepTracking(true);
    WaitForDestinations();
    StepFrames(30);
    EXPECT_TRUE(Server.Seen("POST").empty());
    // The registration stays marked as unsent, which lets a later start pick it up.
    EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "Wait");
}

// Registered off-line: the registration goes out when the network comes back during the run,
// unless the server had answered it (a refusal is not repeated).
TEST_F(AccountDuties, ARegistrationThatFoundNoNetworkGoesOutWhenItComesBack) {
    struct Case {
        const char* Name;
        bool ServerRefuses;
        size_t Posts;  // seen by the server in the end
        const char* After;
    };
    // Both cases end with one request for different reasons: off-line, the first try never reaches
    // the server and the second does; refused, the first try is the one counted and no second
    // follows.
    const Case cases[] = {
        {"no answer while off-line: sent again on reconnection", false, 1, "Ok"},
        {"the server refused it: not repeated", true, 1, "Wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartGame();
        engine::Settings().DeleteAll();
        Server.Fail("clientes", c.ServerRefuses ? 500 : 0);
        const size_t before = Server.Seen("POST").size();
        Boot("", "ravok");
        WaitForDestinations();
        // Turned off after the destinations have arrived, since they come over the network, and
        // before the task starts, so that its first try fails.
        if (!c.ServerRefuses) engine::NetworkService().SetReachable(false);
        SetSetting(RegisterState::ALREADY_MADE_REGISTER, "Wait");
        SetSetting(RegisterState::USER_NAME, "Ana Lima");
        auto& screen = Engine().CreateObject("Screen").AddComponent<engine::Behaviour>();
        engine::TaskHandle sending = screen.StartTask(GameController::Instance->RegisterPlayer());
        ASSERT_TRUE(StepUntil([&] { return sending.Done(); }));
        StepSeconds(2);
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "Wait");

        // The refused case was on-line until now. Going off-line here gives both cases the same
        // return of the network.
        engine::NetworkService().SetReachable(false);
        StepSeconds(1);
        engine::NetworkService().SetReachable(true);
        // A repeat that must not happen cannot be waited for, so the refused case gets a fixed
        // three seconds in which one would show up.
        if (c.ServerRefuses)
            StepSeconds(3);
        else
            StepUntil([&] { return Setting(RegisterState::ALREADY_MADE_REGISTER) == "Ok"; });
        EXPECT_EQ(Server.Seen("POST").size(), before + c.Posts);
        EXPECT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), c.After);
        Log.Errors();  // the failed sends are logged
    }
}

// A registration stored in an earlier run that never reached the server is sent by the game
// controller at the next start, once a destination is near: no registration screen comes back
// to send it.
TEST_F(AccountDuties, RegistrationLeftFromAnEarlierRunIsSentAtTheNextStart) {
    SetSetting(RegisterState::USER_NAME, "Ana Lima");
    SetSetting(RegisterState::USER_EMAIL, "ana@example.com");
    SetSetting(RegisterState::SHOPPING_CENTER, "");
    Boot("Wait", "ravok");
    WaitForDestinations();
    // The test starts no registration task, so the change to "Ok" comes from the game itself.
    ASSERT_TRUE(StepUntil([&] { return Setting(RegisterState::ALREADY_MADE_REGISTER) == "Ok"; }));
    ASSERT_EQ(Server.Seen("POST").size(), 1u);
    EXPECT_EQ(Server.Seen("POST").back().Params.find("clientes_ravok_name")->second, "Ana Lima");
}

}  // namespace
}  // namespace account_test
