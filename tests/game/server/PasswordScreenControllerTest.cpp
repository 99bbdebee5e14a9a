/*
 * Plays the code screen as a player would: boots the game against the fake server, opens the
 * PASSWORD state, types a code, taps the send button and steps until the screen's tasks have
 * ended. The tests then read the outcome from the newest queued message, the input field, the
 * controller's State, the server's request list or the log. A success is counted in hunts through
 * the Hunt callback that SetUp puts in. An accepted code has effects beyond its own Send, so the
 * order of sends within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/app/ScreenManager.h"
#include "game/server/PasswordScreenController.h"
#include "game/server/PasswordsController.h"
#include "tests/game/server/AccountGame.h"

using game::GameStateEnum;
using game::PasswordScreenController;

namespace account_test {
namespace {

class PasswordScreen : public AccountGame {
protected:
    void SetUp() override {
        // Both codes belong to destination 101: 201 is free, while 204 is already marked as used,
        // which gives the "em uso" outcome.
        Server.SetList("passwords",
                       {Code(201, "heroi-0001", "", "101"), Code(204, "usado-0001", "on", "101")});
        Boot("Ok", "ravok");
        WaitForDestinations();
        // The screen manager holds back a screen that would appear within half a second of the
        // last.
        StepSeconds(game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1);
        ChangeStateAndWait(GameStateEnum::PASSWORD);
        screen = engine::FindObject("PasswordScreen");
        ASSERT_TRUE(screen);
        codes = screen->GetComponent<PasswordScreenController>();
        ASSERT_TRUE(codes);
        codes->Hunt = [this] { ++hunts; };
    }

    engine::InputField& Field() {
        // The object and its component must exist, because both pointers are followed unchecked;
        // ASSERT cannot be used in a function that returns a value.
        return *screen->FindDescendant("PasswordInputField")->GetComponent<engine::InputField>();
    }
    void Tap(const std::string& name) {
        engine::GameObject* object = screen->FindDescendant(name);
        ASSERT_TRUE(object) << name;
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    }
    // Types the code, sends it and waits for the outcome.
    void Send(const std::string& code) {
        ClearMessages();
        ASSERT_TRUE(Field().EnterText(code));
        Tap("SendPasswordButton");
        // The check runs as a task of the controller over several frames, so results may be read
        // only once no task is left.
        ASSERT_TRUE(StepUntil([&] { return codes->RunningTaskCount() == 0; }));
    }

    engine::GameObject* screen = nullptr;
    PasswordScreenController* codes = nullptr;
    int hunts = 0;
};

TEST_F(PasswordScreen, EachOutcomeHasItsMessageAndSuccessGoesOnToTheHunt) {
    struct Case {
        const char* Typed;
        const char* Title;  // nullptr: no message, the hunt routine runs
        const char* Body;
    };
    // The order of the rows is part of the test. The first success makes the server mark 201 "on",
    // so the next two rows pass only because this device had the code accepted. The last row
    // repeats the first one's text but gets the renewal message, since a code has been accepted in
    // between.
    const Case cases[] = {
        {"nada-0000", "Código incorreto!",
         "O código informado não está correto, verifique se você digitou corretamente."},
        {"usado-0001", "O código está em uso!",
         "O código informado já está em uso, por favor, verifique se você digitou corretamente."},
        {"HEROI-0001", nullptr, nullptr},
        // A phone keyboard's blank after a suggestion, a pasted no-break space.
        {"heroi-0001 ", nullptr, nullptr},
        {"\xC2\xA0heroi-0001", nullptr, nullptr},
        {"nada-0000", "Renovação de código.",
         "O tempo do código utilizado anteriormente expirou. Você pode solicitar um novo código "
         "com os responsáveis pelo evento."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The counter runs on through all rows, so each row compares with its own starting value.
        int huntsBefore = hunts;
        Send(c.Typed);
        if (!c.Title) {
            EXPECT_EQ(hunts, huntsBefore + 1);
            EXPECT_EQ(Field().GetText(), "");
            EXPECT_TRUE(Messages().Messages.empty());
            continue;
        }
        EXPECT_EQ(hunts, huntsBefore);
        EXPECT_EQ(Field().GetText(), c.Typed) << "the typed text stays";
        ASSERT_FALSE(Messages().Messages.empty());
        const auto& shown = Messages().Messages.back();
        EXPECT_EQ(shown.MessageItem, Messages().ErrorMessage);
        EXPECT_EQ(shown.Title, c.Title);
        EXPECT_EQ(shown.Description, c.Body);
        EXPECT_EQ(shown.TotalTime, 5);
    }
}

TEST_F(PasswordScreen, AFailedDownloadAsksForTheConnectionNotForAnotherCode) {
    // A correct code and a wrong one alike: without the list nothing is known of either.
    Server.Fail("passwords", 500);
    for (const char* typed : {"heroi-0001", "nada-0000"}) {
        SCOPED_TRACE(typed);
        Send(typed);
        ASSERT_FALSE(Messages().Messages.empty());
        EXPECT_EQ(Messages().Messages.back().MessageItem, Messages().ErrorMessage);
        EXPECT_EQ(Messages().Messages.back().Title, "Você precisa se conectar à internet");
        EXPECT_EQ(Messages().Messages.back().Description,
                  "Você precisa se conectar à internet para fazer download de conteúdo.");
        // A wrong code also ends in FAIL, so the state alone cannot tell the two apart; the
        // message has to.
        EXPECT_EQ(game::PasswordsController::Instance->State,
                  game::PasswordsController::PasswordState::FAIL);
        EXPECT_EQ(hunts, 0);
    }
    EXPECT_TRUE(Log.Contains("Error downloading: HTTP 500"));
}

TEST_F(PasswordScreen, WithoutANearDestinationNothingIsChecked) {
    // SetUp has waited for the destinations, so the near one is taken away here; tracking is
    // turned off too, so that it does not find one again during Send's frames.
    game::DestinationController::Instance->NearDestiny = nullptr;
    game::DestinationController::Instance->SetKeepTracking(false);
    Send("heroi-0001");
    // NONE is the state before any verification has ended, and the empty GET list below shows that
    // the codes were not even requested.
    EXPECT_EQ(game::PasswordsController::Instance->State,
              game::PasswordsController::PasswordState::NONE);
    EXPECT_TRUE(Server.Seen("GET", "/passwordsravok").empty());
    EXPECT_TRUE(Log.Contains("[Password] No destination is near; the code is not checked."));
}

TEST_F(PasswordScreen, BackClearsTheFieldAndReturnsToTheMenu) {
    // The field needs some text first, or the check that it was cleared would prove nothing.
    ASSERT_TRUE(Field().EnterText("heroi"));
    Tap("PasswordBackButton");
    StepUntilIdle();
    EXPECT_EQ(Field().GetText(), "");
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
}

}  // namespace
}  // namespace account_test
