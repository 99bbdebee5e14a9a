/*
 * Verifies codes directly on PasswordsController, without the game's screens, against the fake
 * server's list. A verification downloads the list, compares code, destination and used mark with
 * what this device remembers, and then sets State, CurrentPassword and the PASSWORD_SAVE setting.
 * Accepted records are marked on the server by separate PUTs, so the tests wait for Auth's tasks
 * before counting them. Two memories are kept apart: the setting outlives a controller, while the
 * knowledge that turns FAIL into RENEW ends with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "game/server/PasswordsController.h"
#include "game/server/TextCase.h"
#include "tests/game/server/AccountWorld.h"

namespace account_test {
namespace {

using game::PasswordsController;
using State = PasswordsController::PasswordState;

// Holds one controller for tests that verify several times in a row. The Passwords reference is
// valid only until its owner is destroyed, so tests that replace the controller go on with the new
// one.
class PasswordsControllerTest : public AccountWorld {
protected:
    PasswordsControllerTest() : Passwords(Add<PasswordsController>("PasswordsController")) {}

    // Runs one verification to its end and returns the resulting state. It uses EXPECT because
    // ASSERT cannot leave a function that returns a value.
    State Verify(const std::string& code, const std::string& destination = "101") {
        EXPECT_TRUE(Run(Passwords, Passwords.VerifyPassword(code, destination)));
        // The marks are not awaited; let them reach the server before counting them.
        StepUntil([&] { return Auth->RunningTaskCount() == 0; });
        return Passwords.State;
    }

    // Builds the path the server records for a PUT: Mark(201) gives
    // "/wp-json/wp/v2/passwordsravok/201".
    static std::string Mark(int id) {
        return std::string(FakeEventServer::API) + "/passwordsravok/" + std::to_string(id);
    }

    PasswordsController& Passwords;
};

// One verification on a fresh controller.
TEST_F(PasswordsControllerTest, OneVerificationByCodeDestinationAndDeviceMemory) {
    struct Case {
        const char* Name;
        nlohmann::json Codes;
        const char* Typed;
        const char* RememberedHere;  // "PASSWORD_USED" before the verification
        State Expected;
        std::vector<int> Marked;
    };
    // The used mark is matched without regard to capitals: "On" still gives IN_USE. The device's
    // memory is compared with the server's spelling, not with the typed text, so typing
    // "USADO-0001" passes when "usado-0001" is remembered, while a remembered "USADO-0001" does
    // not help.
    const Case cases[] = {
        {"CapitalsMatchLowerCase",
         {Code(201, "heroi-0001", "", "101")},
         "HEROI-0001",
         "",
         State::SUCCESS,
         {201}},
        {"CodeOfAnotherDestination",
         {Code(205, "luz-0001", "", "104")},
         "luz-0001",
         "",
         State::FAIL,
         {}},
        {"UnknownCode", {Code(201, "heroi-0001", "", "101")}, "heroi-9999", "", State::FAIL, {}},
        {"UsedOnAnotherDevice",
         {Code(204, "usado-0001", "On", "101")},
         "usado-0001",
         "",
         State::IN_USE,
         {}},
        {"UsedOnThisDevice",
         {Code(204, "usado-0001", "on", "101")},
         "USADO-0001",
         "usado-0001",
         State::SUCCESS,
         {204}},
        {"DeviceMemoryIsCaseExact",
         {Code(204, "usado-0001", "on", "101")},
         "usado-0001",
         "USADO-0001",
         State::IN_USE,
         {}},
        {"EmptyList", nlohmann::json::array(), "heroi-0001", "", State::FAIL, {}},
        // The first is accepted and remembered, which lets the used second one pass too.
        {"TwoRecordsForOneCode",
         {Code(201, "heroi-0001", "", "101"), Code(202, "heroi-0001", "on", "101")},
         "heroi-0001",
         "",
         State::SUCCESS,
         {201, 202}},
        // The last record that qualifies decides.
        {"LastQualifyingRecordDecides",
         {Code(201, "heroi-0001", "", "101"), Code(202, "heroi-0001", "on", "101"),
          Code(203, "heroi-0001", "on", "104")},
         "heroi-0001",
         "",
         State::SUCCESS,
         {201, 202}},
        {"UsedAfterAcceptedGivesInUse",
         {Code(202, "heroi-0002", "on", "101"), Code(201, "heroi-0001", "", "101")},
         "heroi-0002",
         "",
         State::IN_USE,
         {}},
    };
    // The first controller to be destroyed is the fixture's own, so Passwords must not be used
    // from the first round on.
    PasswordsController* previous = &Passwords;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Server.SetList("passwords", c.Codes);
        // Written before the verification in every row, an empty text included, so that nothing
        // remembered by an earlier row leaks in.
        engine::Settings().SetString(PasswordsController::PASSWORD_SAVE, c.RememberedHere);
        // A controller that has accepted a code answers RENEW where a new one answers FAIL, so
        // each row needs its own.
        engine::Destroy(previous->Owner());
        StepFrames(1);
        auto& fresh = Add<PasswordsController>("PasswordsController");
        previous = &fresh;
        // The server never empties its request list, so only the PUTs from this index on belong to
        // the row. The first row starts at 0 and adds one, so the second starts at 1.
        size_t before = Server.Seen("PUT").size();

        ASSERT_TRUE(Run(fresh, fresh.VerifyPassword(c.Typed, "101")));
        // Run ends with the verification, but the marks are tasks of Auth and may still be under
        // way.
        StepUntil([&] { return Auth->RunningTaskCount() == 0; });
        EXPECT_EQ(fresh.State, c.Expected) << game::ToString(fresh.State);

        std::vector<std::string> marked;
        for (size_t i = before; i < Server.Seen("PUT").size(); ++i)
            marked.push_back(Server.Seen("PUT")[i].Path);
        std::vector<std::string> expected;
        for (int id : c.Marked) expected.push_back(Mark(id));
        // The marks are sent together, so they may reach the server in either order.
        std::sort(marked.begin(), marked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(marked, expected);
        if (c.Expected == State::SUCCESS) {
            ASSERT_TRUE(fresh.CurrentPassword);
            // Marked lists the accepted ids in list order, so its last entry is the deciding
            // record: 202 for {201, 202}. A SUCCESS row must therefore never have an empty Marked.
            EXPECT_EQ(fresh.CurrentPassword->Id, std::to_string(c.Marked.back()));
            // Remembered as the server spells it, not as typed.
            EXPECT_EQ(engine::Settings().GetString(PasswordsController::PASSWORD_SAVE),
                      game::ToLowerText(c.Typed));
        } else {
            // A refusal leaves no current code and does not touch what the device remembered
            // before.
            EXPECT_FALSE(fresh.CurrentPassword);
            EXPECT_EQ(engine::Settings().GetString(PasswordsController::PASSWORD_SAVE),
                      c.RememberedHere);
        }
    }
}

TEST_F(PasswordsControllerTest, AfterASuccessOnlyTheRememberedCodeRenewsForTheControllersLife) {
    Server.SetList("passwords",
                   {Code(201, "heroi-0001", "", "101"), Code(205, "luz-0001", "", "104")});
    ASSERT_EQ(Verify("heroi-0001"), State::SUCCESS);
    // The PUT has changed the served list, so from here on 201 counts as used for any device that
    // does not remember it.
    EXPECT_EQ(Server.List("passwords")[0]["password_ravok_used_password"], "on");

    EXPECT_EQ(Verify("errado"), State::RENEW);
    EXPECT_EQ(Verify("luz-0001"), State::RENEW) << "a code of another destination";
    // The server now lists the code as used, but this device had it accepted.
    EXPECT_EQ(Verify("heroi-0001"), State::SUCCESS);
    // With an empty list even the remembered code is refused, yet the refusal is RENEW and the
    // earlier CurrentPassword stays.
    Server.SetList("passwords", nlohmann::json::array());
    EXPECT_EQ(Verify("heroi-0001"), State::RENEW) << "the server removed the code";
    ASSERT_TRUE(Passwords.CurrentPassword);
    EXPECT_EQ(Passwords.CurrentPassword->Id, "201");

    // Each verification marks the record it accepted, once.
    EXPECT_EQ(Server.Seen("PUT").size(), 2u);
    // The two PUTs come from the first and the fourth verification; the three that ended in RENEW
    // sent none.
    for (const SeenRequest& put : Server.Seen("PUT")) {
        EXPECT_EQ(put.Path, Mark(201));
        EXPECT_EQ(put.Body, R"({"password_ravok_used_password":"on"})");
    }

    // A controller made anew (a later main scene) has accepted nothing: wrong is wrong again.
    engine::Destroy(Passwords.Owner());
    StepFrames(1);
    auto& fresh = Add<PasswordsController>("PasswordsController");
    // PASSWORD_SAVE still holds "heroi-0001" at this point, so FAIL shows that RENEW does not
    // depend on the stored setting.
    ASSERT_TRUE(Run(fresh, fresh.VerifyPassword("errado", "101")));
    EXPECT_EQ(fresh.State, State::FAIL);
}

// An event hands out more codes than the server sends in one page: the last of 250 is as
// good as the first.
TEST_F(PasswordsControllerTest, TheLastOfManyCodesIsAccepted) {
    nlohmann::json codes = nlohmann::json::array();
    for (int id = 1; id <= 250; ++id) {
        char code[16];
        // Ids and codes run in step: 250 becomes "heroi-0250" with id 1250. Ten characters and the
        // closing zero fit well within the 16 bytes.
        std::snprintf(code, sizeof code, "heroi-%04d", id);
        codes.push_back(Code(1000 + id, code, "", "101"));
    }
    Server.SetList("passwords", codes);
    EXPECT_EQ(Verify("heroi-0250"), State::SUCCESS);
    ASSERT_TRUE(Passwords.CurrentPassword);
    EXPECT_EQ(Passwords.CurrentPassword->Id, "1250");
    ASSERT_EQ(Server.Seen("PUT").size(), 1u);
    EXPECT_EQ(Server.Seen("PUT")[0].Path, Mark(1250));
    EXPECT_EQ(Server.Seen("GET", "/passwordsravok").size(), 3u);
}

TEST_F(PasswordsControllerTest, FailedDownloadFailsEvenAfterASuccess) {
    Server.SetList("passwords", {Code(201, "heroi-0001", "", "101")});
    ASSERT_EQ(Verify("heroi-0001"), State::SUCCESS);
    // Drops the lines of the successful run, so that the checks below can match only the failed
    // one.
    Log.Clear();
    Server.Fail("passwords", 404);
    // A failed download gives FAIL and not RENEW, although a code was accepted before; the one PUT
    // counted below is from that first success.
    EXPECT_EQ(Verify("heroi-0001"), State::FAIL);
    EXPECT_TRUE(Log.Contains("Authorization.Instance.PasswordRequestStatus = ERROR"));
    EXPECT_TRUE(Log.Contains("Error downloading: HTTP 404"));
    EXPECT_EQ(Server.Seen("PUT").size(), 1u);
}

TEST_F(PasswordsControllerTest, StateChangesOnlyWhenAVerificationEnds) {
    Server.SetList("passwords", {Code(201, "heroi-0001", "", "101")});
    // Started by hand rather than through Verify, so that the test can look at the state while the
    // task is still running.
    engine::TaskHandle running = Passwords.StartTask(Passwords.VerifyPassword("heroi-0001", "101"));
    EXPECT_EQ(Passwords.State, State::NONE);
    // No frame has been stepped yet, so the request must be under way as soon as StartTask
    // returns, with State still untouched.
    EXPECT_EQ(Auth->PasswordRequestStatus, game::RequestStatus::DOING);
    ASSERT_TRUE(StepUntil([&] { return running.Done(); }));
    EXPECT_EQ(Passwords.State, State::SUCCESS);
    EXPECT_TRUE(Log.Contains("Authorization.Instance.PasswordRequestStatus = SUCCESS"));
    EXPECT_TRUE(Log.Contains("Password Success"));
}

// The code screen owns the verification it starts; the controller may go first (scene change).
TEST_F(PasswordsControllerTest, VerificationOfAVanishedControllerEndsQuietly) {
    Server.SetList("passwords", {Code(201, "heroi-0001", "", "101")});
    // The task belongs to this other object, so destroying the controller does not end it along
    // with its owner; the verification itself has to cope with the loss.
    auto& screen = Engine().CreateObject("PasswordScreen").AddComponent<engine::Behaviour>();
    engine::TaskHandle running = screen.StartTask(Passwords.VerifyPassword("heroi-0001", "101"));
    // No frame passes between the start and this call, so the answer cannot have been handled
    // before the controller goes.
    engine::Destroy(Passwords.Owner());
    ASSERT_TRUE(StepUntil([&] { return running.Done(); }));
    // Neither the device nor the server may record an acceptance once the controller is gone.
    EXPECT_EQ(engine::Settings().GetString(PasswordsController::PASSWORD_SAVE), "");
    EXPECT_TRUE(Server.Seen("PUT").empty());
}

}  // namespace
}  // namespace account_test
