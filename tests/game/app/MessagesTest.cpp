/*
 * Drives the pop-up queue, the loading dots and the inventory screen through a running game and
 * checks what a player would see and when. The message tests raise pop-ups through MessageManager,
 * step game time, and read the outcome from each panel's trigger history, where "Show" and "Hide"
 * mark its appearance and departure. Messages share one queue and take turns, so a test has to
 * step long enough for earlier ones to finish before it judges later ones. The inventory tests
 * press the scroll buttons or feed raw touches, then compare the scroll position and look in the
 * same queue for the hint of a locked slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/InventoryScreenController.h"
#include "game/app/TextAnimator.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"
#include "game/common/MessageManager.h"
#include "support/GameWorld.h"

using game::GameController;
using game::MessageManager;

namespace {

// The real overlay: records which panel comes up with which title, and when.
class MessagesTest : public testing_support::GameWorld {
protected:
    // The overlay exists only once the game has started, so the pointer is fetched after two
    // frames. It is a plain pointer kept for the whole test, including past a scene load.
    void SetUp() override {
        StartGame();
        StepFrames(2);
        ASSERT_TRUE(MessageManager::Instance);
        messages = MessageManager::Instance.Get();
    }
    // Equality leaves out At, so expected lists can carry 0 there; timing is checked separately
    // from the recorded values.
    struct Shown {
        std::string Panel;
        std::string Title;
        double At;
        bool operator==(const Shown& o) const { return Panel == o.Panel && Title == o.Title; }
    };
    // Steps the given seconds, noting each panel as it comes up.
    std::vector<Shown> Watch(double seconds) {
        // Only appearances after the call are reported: the trigger counts taken first serve as a
        // baseline, so a panel already on display is not listed. Each frame the loop catches up
        // through the whole history instead of looking at its last entry, so a "Show" followed by
        // another trigger in the same frame is still noted. The title is read at the end of that
        // frame, not at the trigger itself.
        std::vector<Shown> seen;
        game::MessageItem* panels[] = {messages->ErrorMessage.Get(), messages->SuccessMessage.Get(),
                                       messages->CaptureHeroMessage.Get()};
        std::vector<size_t> fired;
        for (auto* panel : panels) fired.push_back(panel->Animator->TriggerHistory().size());
        double end = engine::Time::GameTimeExact() + seconds;
        while (engine::Time::GameTimeExact() < end) {
            StepFrames(1);
            for (size_t i = 0; i < 3; ++i) {
                const auto& history = panels[i]->Animator->TriggerHistory();
                for (; fired[i] < history.size(); ++fired[i])
                    if (history[fired[i]] == "Show")
                        seen.push_back({panels[i]->Owner().Name, panels[i]->TitleText->GetText(),
                                        engine::Time::GameTimeExact()});
            }
        }
        return seen;
    }
    MessageManager* messages = nullptr;
};

// The drop rule looks only at the last message in the queue: a new one is refused if that message
// uses the same panel. E1, E2, E3 therefore leave just E1, while E1, S1, E2 keeps all three
// because S1 stands between the errors. In S1, H1, S2, S3 only S3 is lost, as S2 is last when it
// arrives.
TEST_F(MessagesTest, APanelAlreadyLastInTheQueueTakesNoSecondMessage) {
    struct Case {
        const char* Name;
        std::vector<std::string> Raised;  // E error, S success, H capture, in one frame
        std::vector<Shown> Expected;
    };
    const Case cases[] = {
        {"three errors show once", {"E1", "E2", "E3"}, {{"ErrorMessage", "E1", 0}}},
        {"error, success, error all show in order",
         {"E1", "S1", "E2"},
         {{"ErrorMessage", "E1", 0}, {"SuccessMessage", "S1", 0}, {"ErrorMessage", "E2", 0}}},
        {"a capture between two successes",
         {"S1", "H1", "S2", "S3"},
         {{"SuccessMessage", "S1", 0},
          {"CaptureHeroMessage", "H1", 0},
          {"SuccessMessage", "S2", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first letter of the title picks the call. No frame passes between the calls, so the
        // queue's contents depend on their order alone.
        for (const std::string& raised : c.Raised) {
            if (raised[0] == 'E') messages->ShowMessageError(raised, "corpo", 2, 0);
            if (raised[0] == 'S')
                messages->ShowMessageSuccess(messages->CheckSprite, raised, "corpo", 2, 0);
            if (raised[0] == 'H')
                messages->ShowMessageHero(messages->CheckSprite, raised, "corpo", 2, 0);
        }
        // Each message needs about 3 s, 2 shown and 1 for leaving. Three raised give 3.1 * 3 + 1 =
        // 10.3 s, enough to expose a message that should have been dropped, and to empty the
        // queue.
        std::vector<Shown> seen = Watch(3.1 * static_cast<double>(c.Raised.size()) + 1);
        EXPECT_EQ(seen, c.Expected);
        // Each occupies its seconds shown plus one for going; the next follows within frames.
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i].At - seen[i - 1].At, 3.0, 0.07);
        // The cases share one overlay, so each must end idle; a leftover message would change
        // which panel is last for the next case.
        EXPECT_TRUE(messages->Messages.empty());
        EXPECT_FALSE(messages->IsRunning);
    }
}

// A message stays in the queue while it is on display, so "Primeiro" is still last after one
// second and "Segundo" is refused. The success uses another panel and is queued. "Primeiro" is
// missing from the expected list because it came up before Watch took its baseline.
TEST_F(MessagesTest, ASecondErrorWhileOneIsShownIsDroppedButASuccessWaitsItsTurn) {
    messages->ShowMessageError("Primeiro", "corpo", 2, 0);
    StepSeconds(1);
    messages->ShowMessageError("Segundo", "corpo", 2, 0);
    messages->ShowMessageSuccess(messages->CheckSprite, "Depois", "corpo", 2, 0);
    std::vector<Shown> seen = Watch(5);
    EXPECT_EQ(seen, (std::vector<Shown>{{"SuccessMessage", "Depois", 0}}));
    ASSERT_EQ(messages->ErrorMessage->TitleText->GetText(), "Primeiro");
}

// "Aviso" is queued although "Dica" holds the same panel, and appears about 3 s after "Dica" did.
// "Outra dica" then finds "Aviso" last and is dropped. Had it been queued it would have come up
// about 6 s in, and the watch, running from second 1 to 7, would have caught it.
TEST_F(MessagesTest, AnAnnouncementInTurnWaitsBehindItsOwnPanelInsteadOfBeingDropped) {
    messages->ShowMessageSuccess(messages->CheckSprite, "Dica", "corpo", 2, 0);
    StepSeconds(1);
    messages->ShowMessageSuccessInTurn(messages->CheckSprite, "Aviso", "corpo", 2, 0);
    // Behind the announcement the ordinary rule holds again.
    messages->ShowMessageSuccess(messages->CheckSprite, "Outra dica", "corpo", 2, 0);
    std::vector<Shown> seen = Watch(6);
    EXPECT_EQ(seen, (std::vector<Shown>{{"SuccessMessage", "Aviso", 0}}));
}

// At the scene load the error is on display and the other two are waiting. The error is hidden
// early, the waiting success is removed without ever showing, and the capture moves up.
TEST_F(MessagesTest, PopUpsCloseWithTheSceneThatRaisedThemWhileACaptureAnnouncementStays) {
    Engine().Scenes().Add("Elsewhere", [](engine::Scene&) {});
    messages->ShowMessageError("Erro", "corpo", 5, 0);
    messages->ShowMessageSuccess(messages->CheckSprite, "Sucesso", "corpo", 5, 0);
    messages->ShowMessageHero(messages->CheckSprite, "Capturado", "corpo", 5, 0);
    StepSeconds(1);
    ASSERT_TRUE(messages->ErrorMessage->Owner().ActiveSelf());

    engine::SceneManager::LoadScene("Elsewhere");
    StepFrames(1);
    EXPECT_EQ(messages->ErrorMessage->Animator->TriggerHistory(),
              (std::vector<std::string>{"Show", "Hide"}))
        << "the error on display goes at once";
    // The capture needs 5 s plus 1 for leaving, so 8 s also lets it finish. The queue is then free
    // for "Novo".
    std::vector<Shown> seen = Watch(8);
    EXPECT_EQ(seen, (std::vector<Shown>{{"CaptureHeroMessage", "Capturado", 0}}));
    EXPECT_FALSE(messages->ErrorMessage->Owner().ActiveSelf());
    EXPECT_TRUE(messages->SuccessMessage->Animator->TriggerHistory().empty());

    // What the new scene raises is its own and shows as usual.
    messages->ShowMessageError("Novo", "corpo", 1, 0);
    EXPECT_EQ(Watch(3), (std::vector<Shown>{{"ErrorMessage", "Novo", 0}}));
}

// Runs one message with a 0.5 s delay and 1 s on show. "Show" is due at 0.5 s and "Hide" at 1.5 s;
// the checks fall just after, at about 0.54 s and 1.54 s. By about 2.04 s the panel's object is
// switched off.
TEST_F(MessagesTest, TheDelayComesBeforeTheAppearanceAndTheTextsAndIconAreSetAtOnce) {
    messages->ShowMessageError("Erro", "Sem conexão", 1, 0.5f);
    StepFrames(1);
    EXPECT_EQ(messages->ErrorMessage->TitleText->GetText(), "Erro");
    EXPECT_EQ(messages->ErrorMessage->MessageText->GetText(), "Sem conexão");
    EXPECT_EQ(messages->ErrorMessage->Image->GetSprite()->Name(), "icon_error");
    EXPECT_TRUE(messages->ErrorMessage->Animator->TriggerHistory().empty());
    StepSeconds(0.52);
    EXPECT_EQ(messages->ErrorMessage->Animator->TriggerHistory(), std::vector<std::string>{"Show"});
    EXPECT_TRUE(messages->ErrorMessage->Owner().ActiveSelf()) << "the panel is up";
    StepSeconds(1.0);
    EXPECT_EQ(messages->ErrorMessage->Animator->TriggerHistory(),
              (std::vector<std::string>{"Show", "Hide"}));
    StepSeconds(0.5);
    EXPECT_FALSE(messages->ErrorMessage->Owner().ActiveSelf());
}

// No frame is stepped here, so the first message stays last in the queue and the later calls on
// the same panel are refused. They still recolour the icon, since the tint is set before or
// regardless of that refusal. A missing sprite counts as an ordinary icon and gets white.
TEST_F(MessagesTest, TheTickAndTheConnectivityIconAreTintedOtherIconsAreNot) {
    const engine::Color white{1, 1, 1, 1};
    auto tint = [&] { return messages->SuccessMessage->Image->GetColor(); };
    messages->ShowMessageSuccess(messages->CheckSprite, "ok", "", 1, 0);
    EXPECT_EQ(tint(), messages->ColorOfSuccess);
    messages->ShowMessageSuccess(Controller().GetCharacter("krazzo")->SpriteRounded, "x", "", 1, 0);
    EXPECT_EQ(tint(), white) << "tinted at the call, even when the message is dropped";
    messages->ShowMessageWifi("wifi", "", 1, 0);
    EXPECT_EQ(tint(), messages->ColorOfSuccess);
    messages->ShowMessageSuccess(nullptr, "none", "", 1, 0);
    EXPECT_EQ(tint(), white);
    EXPECT_EQ(messages->ColorOfSuccess, (engine::Color{0.90588236f, 0.4392157f, 0.078431375f, 1}));
}

// The loading dots: ".", "..", "..." with rising beeps, 0.15 s between steps, 0.5 s after three.
TEST_F(MessagesTest, TheLoadingDotsRiseInThreeStepsAndStopTogether) {
    game::TextAnimator& dots = *Controller().TextAnimator;
    EXPECT_FALSE(dots.Owner().ActiveSelf()) << "hidden at start";
    dots.Owner().SetActive(true);
    struct Change {
        std::string Text;
        float Pitch;
        bool Beeping;
        double At;
    };
    std::vector<Change> changes;
    // The first dot is set inside the call itself, which is why it can be recorded at time 0
    // before any frame runs.
    dots.StartAnimateText();
    double start = engine::Time::GameTimeExact();
    changes.push_back(
        {dots.Text->GetText(), dots.AudioSource->Pitch(), dots.AudioSource->IsPlaying(), 0});
    // The steps fall at about 0, 0.15, 0.30, 0.80, 0.95, 1.10 and 1.60 s. Stopping at 1.7 s takes
    // in the seventh and ends before the eighth at 1.75 s, which gives two full rounds and the
    // start of a third.
    while (engine::Time::GameTimeExact() - start < 1.7) {
        StepFrames(1);
        if (dots.Text->GetText() != changes.back().Text)
            changes.push_back({dots.Text->GetText(), dots.AudioSource->Pitch(),
                               dots.AudioSource->IsPlaying(),
                               engine::Time::GameTimeExact() - start});
    }
    const char* texts[] = {".", "..", "...", ".", "..", "...", "."};
    const float pitches[] = {0.6f, 0.95f, 1.3f};
    const double pauses[] = {0.15, 0.15, 0.5};
    ASSERT_EQ(changes.size(), std::size(texts));
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].Text, texts[i]);
        EXPECT_NEAR(changes[i].Pitch, pitches[i % 3], 1e-5) << "the last dot's beep is the highest";
        EXPECT_TRUE(changes[i].Beeping);
        // Waits end on the first frame at or after their time (frames of 0.02 s).
        if (i > 0) {
            // The pause belongs to the step before the change, hence i - 1: going from "..." to
            // "." at i = 3 uses pauses[2], 0.5 s. The tolerance is one frame of 0.02 s plus a
            // little for rounding.
            EXPECT_NEAR(changes[i].At - changes[i - 1].At, pauses[(i - 1) % 3], 0.021);
        }
    }
    dots.StartAnimateText();
    EXPECT_EQ(dots.RunningTaskCount(), 2u) << "a second start runs alongside";
    dots.StopAnimateText();
    // Waiting 0.6 s outlasts the longest pause of 0.5 s, so both tasks have come out of their wait
    // by then.
    StepSeconds(0.6);
    EXPECT_EQ(dots.RunningTaskCount(), 0u) << "one stop ends both";
}

TEST_F(MessagesTest, FadesShowTheDotsAndALoadingPictureWhileTheScreenIsDark) {
    GameController& controller = Controller();
    controller.StartTask(controller.FadeOut());
    StepSeconds(1.04);
    EXPECT_TRUE(controller.LoadingImage->ActiveSelf());
    EXPECT_TRUE(controller.TextAnimator->Owner().ActiveSelf());
    EXPECT_TRUE(controller.TextAnimator->IsAnimating());
    // The picture's sprite is read one frame after the loading image has come on.
    StepFrames(1);
    auto* picture = controller.LoadingImage->GetComponent<engine::Image>();
    ASSERT_NE(picture->GetSprite(), nullptr);
    EXPECT_TRUE(picture->GetSprite()->Name().starts_with("loading_"));
    EXPECT_TRUE(controller.Fade->IsInState("Dark"));

    // Everything up to the first wait of FadeIn runs inside StartTask, so the dots and the picture
    // are already gone before a frame is stepped. Only the lightening of the screen takes time.
    controller.StartTask(controller.FadeIn());
    EXPECT_FALSE(controller.TextAnimator->IsAnimating());
    EXPECT_FALSE(controller.TextAnimator->Owner().ActiveSelf());
    EXPECT_FALSE(controller.LoadingImage->ActiveSelf());
    StepSeconds(1.1);
    EXPECT_TRUE(controller.Fade->IsInState("Clear"));
}

// Unlike MessagesTest, nothing is started in a SetUp here, so a test can store settings before the
// game boots.
class InventoryScrollTest : public testing_support::GameWorld {};

TEST_F(InventoryScrollTest, EachPressMovesTwentyPercentFurtherAndLockedSlotsExplainThemselves) {
    BootToMenu();
    ChangeStateAndWait(game::GameStateEnum::INVENTORY);
    auto& inventory = *game::InventoryScreenController::Instance;
    engine::ScrollRect& scroll = *inventory.ScrollRect;
    // ">" moves on, "<" mirrors it back to the left edge.
    struct Case {
        const char* Button;
        float From;
        float To;
    };
    const char* const on = "InventoryScrollButton";
    const char* const back = "InventoryScrollBackButton";
    // Forward multiplies the position by 1.2 and stops at 1: 0.5 becomes 0.6, and 0.9 would give
    // 1.08 but ends at 1. Near the left edge that would hardly move, so 0 and 0.05 go straight to
    // 0.2, while 0.1 already follows the factor to 0.12. Back divides by 1.2, so 0.6 becomes 0.5,
    // and positions of 0.2 or less go to 0.
    const Case cases[] = {{on, 0, 0.2f},   {on, 0.05f, 0.2f},  {on, 0.1f, 0.12f},  {on, 0.5f, 0.6f},
                          {on, 0.9f, 1},   {on, 1, 1},         {back, 0, 0},       {back, 0.15f, 0},
                          {back, 0.2f, 0}, {back, 0.6f, 0.5f}, {back, 1, 1 / 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " from " + std::to_string(c.From));
        // The vertical 0.7 is there to show that a press also resets the vertical position to 0.
        scroll.SetNormalizedPosition({c.From, 0.7f});
        engine::FindObject(c.Button)->GetComponent<engine::Button>()->Click();
        EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), c.To, 1e-6);
        EXPECT_EQ(scroll.VerticalNormalizedPosition(), 0);
    }
    // In the table 0.05 is only a starting value, so the log line carries the position before the
    // press.
    EXPECT_TRUE(Log.Contains("Scroll 0.05"));

    auto& messages = *MessageManager::Instance;
    engine::FindObject("InventorySlot_krazzo")->GetComponent<engine::Button>()->Click();
    ASSERT_EQ(messages.Messages.size(), 1u);
    // This refers to the entry inside the queue, so it is read before any frame is stepped; the
    // entry goes away once the message has had its turn.
    const MessageManager::Message& blocked = messages.Messages.front();
    EXPECT_EQ(blocked.MessageItem, messages.SuccessMessage);
    EXPECT_EQ(blocked.Title, "Capture vilões para desbloqueá-los!");
    EXPECT_EQ(blocked.Description,
              "Você precisa capturar os vilões para desbloqueá-los nos inventários!");
    EXPECT_EQ(blocked.TotalTime, 8);
    EXPECT_EQ(blocked.SpriteImage->Name(), "portrait_ravok");

    Controller().GetCharacter("ladysombra")->SetAsCapture(true);
    // The slots are set up again after the capture so that they reflect it.
    inventory.StartInventory();
    // The hint takes 8 s plus 1 for leaving, so 10 s clears it. Otherwise the old entry would
    // still fill the queue when the captured slot is pressed.
    StepSeconds(10);
    engine::FindObject("InventorySlot_ladysombra")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(messages.Messages.empty()) << "a captured villain's slot has nothing to say";
}

TEST_F(InventoryScrollTest, TheSlotsFollowAFingerAndADragTapsNoSlot) {
    // With a registration and a hero stored beforehand, the introduction leads to the menu instead
    // of the registration or the hero choice. The 4 s step outlasts its three-second wait.
    SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
    SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
    StartGame();
    StepSeconds(4);
    ChangeStateAndWait(game::GameStateEnum::INVENTORY);
    StepSeconds(1);
    engine::ScrollRect& scroll = *game::InventoryScreenController::Instance->ScrollRect;
    auto& messages = *MessageManager::Instance;
    engine::Input& input = engine::Input::Of(Engine());
    const engine::UiBox view = engine::ScreenRectOf(scroll.Owner());
    const glm::vec2 start = view.Center();
    // A finger down on a slot, moved left by a quarter of the viewport in steps, lifted.
    auto drag = [&](float by) {
        input.FeedTouchDown(0, start);
        StepFrames(1);
        // Eight moves with a frame after each let the scroll view follow the finger gradually; for
        // a drag of -200 each move covers -25.
        for (int i = 1; i <= 8; ++i) {
            input.FeedTouchMove(0, start + glm::vec2(by * static_cast<float>(i) / 8, 0));
            StepFrames(1);
        }
        input.FeedTouchUp(0, start + glm::vec2(by, 0));
        StepFrames(1);
    };
    drag(-view.Width / 4);
    const float left = scroll.HorizontalNormalizedPosition();
    EXPECT_GT(left, 0.05f) << "dragged left, the slots further right come into view";
    EXPECT_TRUE(messages.Messages.empty()) << "a drag that ends on a locked slot is no tap";
    // Half the first distance, in the other direction: the view moves back but does not reach the
    // left edge.
    drag(view.Width / 8);
    EXPECT_LT(scroll.HorizontalNormalizedPosition(), left);
    EXPECT_GT(scroll.HorizontalNormalizedPosition(), 0);
    EXPECT_TRUE(messages.Messages.empty());

    // A finger that stays put taps the slot under it.
    input.FeedTouchDown(0, start);
    // Press and release each get their own frame, as in the drags, so the lack of movement is the
    // only difference that makes it a tap.
    StepFrames(1);
    input.FeedTouchUp(0, start);
    StepFrames(1);
    EXPECT_EQ(messages.Messages.size(), 1u) << "a locked slot explains itself";
}

}  // namespace
