/*
 * Plays whole capture matches through the running game and checks how they end: by the clock, by
 * enough hits, by leaving, or by a win in the last second. A test enters the arena against a
 * villain, reports hits straight to the target controller or lets time pass, then waits until the
 * game is back in the hunt. There it checks what the match left behind: the capture mark in the
 * settings, the message for the hunt, the cleared counts and the hidden villain. The hit counts
 * and the clock are static and outlive an arena, which lets a match go on across a switch between
 * 3D and AR.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/common/MessageManager.h"
#include "tests/game/capture/CaptureWorld.h"

using game::ShootingController;

namespace {

class ShootingMatchTest : public testing_support::CaptureWorld {
protected:
    // One hit on the target on show, as a shot that struck it reports it.
    bool Hit() { return Targets().HitCurrentTarget(Targets().CurrentTarget()); }
    // The bar starts full and drains with each hit, so 0 means that the villain is captured.
    float Fill() { return Match().ProgressBarImage->FillAmount(); }
    game::Character& Villain(const std::string& id) { return *Controller().GetCharacter(id); }
    engine::GameObject& Cage(const std::string& id) {
        return game::CharacterArrestedController::Instance->GetCharacterScreenItem(id)->Owner();
    }
    // Counts the requests to enter the hunt in the whole log, so a test clears the log before the
    // part it measures. Exactly one means that the match ended once.
    size_t RequestsForTheHunt() {
        size_t count = 0;
        for (const std::string& line : Log.All())
            if (line.find("=> 'HUNT'") != std::string::npos) ++count;
        return count;
    }
    // The state number alone does not tell whether the change is over, so the state machine must
    // have finished its transition too.
    bool InHunt() {
        return CurrentState() == static_cast<int>(game::GameStateEnum::HUNT) &&
               !Controller().StateMachine->IsInTransition();
    }
};

TEST(ShootingClockText, ShowsMinutesAndTwoDigitSecondsOfTheWholeSecondsLeft) {
    struct Case {
        float Seconds;
        const char* Shown;
    };
    // Fractions are cut off, not rounded: 59.99 shows 0:59 instead of 1:00, and 0.2 already shows
    // 0:00 although the match still runs.
    for (const Case& c : {Case{43.2f, "0:43"}, Case{0.2f, "0:00"}, Case{100.8f, "1:40"},
                          Case{59.99f, "0:59"}, Case{61.0f, "1:01"}, Case{72.0f, "1:12"}}) {
        EXPECT_EQ(ShootingController::FormatTime(c.Seconds), c.Shown) << c.Seconds;
    }
}

// A fresh match has 43.2 s in 3D; each switch multiplies what is left by the new arena's
// factor, and the hits scored so far go along.
TEST_F(ShootingMatchTest, SwitchingArenasRescalesTheClockAndKeepsTheHits) {
    // With false the call returns before the clock has run, which the exact 43.2 below relies on.
    EnterCapture("krazzo", false);
    EXPECT_NEAR(ShootingController::CurrentTimer(), 43.2f, 1e-4f);
    EXPECT_EQ(TextOf("TimeText"), "0:43");
    EXPECT_EQ(TextOf("CharacterName"), "KRAZZO");
    ASSERT_TRUE(Hit());
    StepSeconds(FADE_SECONDS);
    ASSERT_TRUE(Hit());
    StepSeconds(3);
    // The text 0:39 covers 39 s up to 40 s, so more than 3 s of the 43.2 have gone: the clock also
    // ran before the last three seconds.
    EXPECT_EQ(TextOf("TimeText"), "0:39");

    ASSERT_TRUE(Tap("RAButton"));
    ASSERT_TRUE(Shown("Advise")) << "the safety warning comes before AR";
    ASSERT_TRUE(Tap("SafetyAgreeButton"));
    ASSERT_TRUE(StepUntilHolds([&] { return game::CaptureScene::InAR(); }, 3));
    StepFrames(1);
    EXPECT_EQ(loadedScene, "CaptureAR");
    // If 39.2 s were left at the load, AR would start with 54.88 s.
    EXPECT_NEAR(ShootingController::CurrentTimer(), timerAtLoad * 1.4f, 1e-3f);
    StepSeconds(FADE_SECONDS);
    EXPECT_EQ(ShootingController::TotalTargetsHit(), 2);
    // The new arena's bar has to start from the hits carried over; if four were needed, two would
    // leave it at 0.5.
    EXPECT_FLOAT_EQ(Fill(), 1.0f - 2.0f / static_cast<float>(Match().MinTargetsToHit));

    ASSERT_TRUE(Tap("RAButton")) << "from AR the way back needs no warning";
    ASSERT_TRUE(StepUntilHolds([&] { return loadedScene == "Capture"; }, 3));
    StepFrames(1);
    EXPECT_FALSE(game::CaptureScene::InAR());
    // The two factors do not cancel out: 1.4 times 0.6 is 0.84, so going to AR and back costs time
    // by itself.
    EXPECT_NEAR(ShootingController::CurrentTimer(), timerAtLoad * 0.6f, 1e-3f);
    EXPECT_EQ(ShootingController::TotalTargetsHit(), 2);
    EXPECT_EQ(CurrentState(), static_cast<int>(game::GameStateEnum::CAPTURE));
}

TEST_F(ShootingMatchTest, APhoneWithoutAGyroscopeIsToldAndStaysInThe3DArena) {
    Device().SupportsGyroscope = false;
    EnterCapture("krazzo");
    ASSERT_TRUE(Tap("RAButton"));
    auto& messages = *game::MessageManager::Instance;
    ASSERT_FALSE(messages.Messages.empty());
    const auto& shown = messages.Messages.front();
    EXPECT_EQ(shown.MessageItem.Get(), messages.ErrorMessage.Get());
    EXPECT_EQ(shown.Title, "Suporte à Realidade Aumentada");
    EXPECT_EQ(shown.Description,
              "Seu aparelho não tem suporte à Realidade Aumentada. Mas não se preocupe, você "
              "pode jogar no modo normal!");
    EXPECT_FLOAT_EQ(shown.TotalTime, 10);
    EXPECT_FALSE(Shown("Advise"));
    // Gives a switch that should not happen the time to show itself; the test above allows the
    // same 3 s for a real one.
    StepSeconds(3);
    EXPECT_EQ(loadedScene, "Capture");
    EXPECT_FALSE(ShootingController::Instance->IsGameOver());
}

// The clock ticks and speeds up below 15 s, shows 0:00 at 0.2 s left and loses one second
// later; the loss clears the villain's mark, even one from an earlier match.
TEST_F(ShootingMatchTest, TheClockRunsOutAndTheVillainEscapes) {
    struct Case {
        const char* Villain;
        const char* EarlierMark;
        const char* LossText;
    };
    const Case cases[] = {
        {"krazzo", "1", "O vilão escapou! Tente de novo na próxima vez."},
        {"ladysombra", "", "A vilã escapou! Tente de novo na próxima vez."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Villain);
        SetSetting(game::Character::CAPTURE_PREFIX + std::string(c.Villain), c.EarlierMark);
        EnterCapture(c.Villain);
        engine::Animator& clock = *Match().CountdownAnimator;
        engine::AudioSource& tick = *Match().CountdownSound;

        // 0:15 stands for 15 s or a little more, so the tick, which starts below 15 s, must still
        // be silent. 0:14 is the first text at which it has to sound.
        ASSERT_TRUE(StepUntilHolds([&] { return TextOf("TimeText") == "0:15"; }, 30));
        EXPECT_FALSE(tick.IsPlaying());
        EXPECT_FLOAT_EQ(clock.GetFloat("Speed"), 0);
        ASSERT_TRUE(StepUntilHolds([&] { return TextOf("TimeText") == "0:14"; }, 1.1));
        EXPECT_TRUE(tick.IsPlaying());
        EXPECT_NEAR(clock.GetFloat("Speed"), 4.0f, 1e-3f);

        ASSERT_TRUE(StepUntilHolds([&] { return TextOf("TimeText") == "0:00"; }, 15));
        EXPECT_GT(clock.GetFloat("Speed"), 4.9f);
        // 0:00 stays for one second before the loss, so these two steps, 1.1 s together, end just
        // past it.
        StepSeconds(0.9);
        StepSeconds(0.2);
        ASSERT_TRUE(Match().IsGameOver());
        EXPECT_FLOAT_EQ(clock.GetFloat("Speed"), 0);
        EXPECT_FALSE(Shown("ShotButton"));
        EXPECT_FALSE(Shown("RAButton"));
        EXPECT_FALSE(Targets().ShowTargets);

        StepSeconds(4.1);
        EXPECT_TRUE(Shown("TutorialLoose"));
        EXPECT_EQ(TextOf("TutorialLoose"), c.LossText);
        Log.Clear();
        ASSERT_TRUE(StepUntilHolds([&] { return InHunt(); }, 5));
        EXPECT_EQ(Setting(game::Character::CAPTURE_PREFIX + std::string(c.Villain)), "");
        EXPECT_EQ(Controller().CapturedMessageTitle, "");
        EXPECT_EQ(Controller().ImageMessage, Villain(c.Villain).SpriteRounded);
        EXPECT_FALSE(Cage(c.Villain).ActiveSelf());
        EXPECT_EQ(RequestsForTheHunt(), 1u);
    }
}

TEST_F(ShootingMatchTest, EnoughHitsEmptyTheBarAndCaptureTheVillain) {
    struct Case {
        const char* Villain;
        const char* Title;
        const char* Message;
    };
    const Case cases[] = {
        {"krazzo", "Parabéns! Você capturou o Krazzo.",
         "Você conseguiu capturar um vilão. Agora poderá vê-lo no Asilo Morvath."},
        {"ladysombra", "Parabéns! Você capturou a Lady Sombra.",
         "Você conseguiu capturar uma vilã. Agora poderá vê-la no Asilo Morvath."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Villain);
        // Starts each case without a title, so the one found at the end was set by this match.
        Controller().CapturedMessageTitle.clear();
        EnterCapture(c.Villain);
        const int needed = Match().MinTargetsToHit;
        // With a single hit needed, the loop below would have no hit that leaves the match
        // running, and the villain's reaction would go unchecked.
        ASSERT_GE(needed, 2);
        auto* body = Cage(c.Villain)
                         .GetComponentInChildren<game::CharacterAnimator>()
                         ->AnimatorController.Get();
        EXPECT_FLOAT_EQ(Fill(), 1);

        for (int hit = 1; hit <= needed; ++hit) {
            // The trigger history keeps growing over the match, so the check compares it before
            // and after the hit instead of expecting a total.
            size_t reactions = std::count(body->TriggerHistory().begin(),
                                          body->TriggerHistory().end(), std::string("Hit"));
            EXPECT_TRUE(Hit());
            // With four hits needed the bar would read 0.75, 0.5, 0.25 and 0.
            EXPECT_FLOAT_EQ(Fill(), 1.0f - static_cast<float>(hit) / static_cast<float>(needed));
            EXPECT_EQ(Match().IsGameOver(), hit == needed);
            // The last hit ends the match, so the ordinary reaction is not asked of it.
            if (hit < needed) {
                EXPECT_EQ(std::count(body->TriggerHistory().begin(), body->TriggerHistory().end(),
                                     std::string("Hit")),
                          static_cast<long>(reactions + 1))
                    << "the villain feels the hit";
                StepSeconds(1);
            }
        }
        EXPECT_FALSE(Hit()) << "a shot after the end does not count";
        EXPECT_EQ(ShootingController::TotalTargetsHit(), needed);
        StepFrames(1);
        engine::GameObject* burst = engine::FindObject("CaptureBurst");
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->IsEmitting())
            << "the capture bursts over the cage";

        Log.Clear();
        ASSERT_TRUE(StepUntilHolds([&] { return InHunt(); }, 8));
        EXPECT_EQ(Setting(game::Character::CAPTURE_PREFIX + std::string(c.Villain)), "1");
        EXPECT_EQ(Controller().CapturedMessageTitle, c.Title);
        EXPECT_EQ(Controller().CaptureMessage, c.Message);
        EXPECT_EQ(Controller().ImageMessage, Villain(c.Villain).SpriteRounded);
        // These counts are static: if they were not cleared here, the next match would begin with
        // a partly drained bar.
        EXPECT_EQ(ShootingController::TotalTargetsHit(), 0);
        EXPECT_EQ(ShootingController::TotalShots(), 0);
        EXPECT_FALSE(Cage(c.Villain).ActiveSelf());
        EXPECT_EQ(RequestsForTheHunt(), 1u);
    }
}

// The winning hits land while 0:00 shows: the clock then stops without a second ending.
TEST_F(ShootingMatchTest, AWinInTheLastSecondEndsTheMatchOnce) {
    EnterCapture("trovaorubro");
    // The clock starts at 43.2 s, so 45 s leaves a small margin.
    ASSERT_TRUE(StepUntilHolds([&] { return TextOf("TimeText") == "0:00"; }, 45));
    // Uses up most of the last second, so the hits land about a tenth of a second before the clock
    // would end the match as a loss.
    StepSeconds(0.9);
    Log.Clear();
    // No frame runs between these hits. They go straight to the target controller, so no
    // projectile has to arrive and the match is won before the clock moves again.
    for (int hit = 0; hit < Match().MinTargetsToHit; ++hit) Hit();
    ASSERT_TRUE(Match().IsGameOver());
    ASSERT_TRUE(StepUntilHolds([&] { return InHunt(); }, 8));
    // Spells out the key that Character::CAPTURE_PREFIX and the villain's ID form elsewhere, so it
    // has to change together with that constant.
    EXPECT_EQ(Setting("CAPTURE_PREFIXtrovaorubro"), "1");
    EXPECT_EQ(RequestsForTheHunt(), 1u);
    EXPECT_EQ(Controller().CapturedMessageTitle, "Parabéns! Você capturou o Trovão Rubro.");
}

// Leaving by the back button or the back key abandons the match: no capture, no message, the
// earlier mark kept, the counts cleared, the characters put away; a second press changes
// nothing, and a clock that runs out during the fade-out ends nothing.
TEST_F(ShootingMatchTest, BackLeavesForTheHuntWithoutACapture) {
    struct Case {
        const char* What;
        bool Key;
        bool LastSecond;
    };
    const Case cases[] = {
        {"back button", false, false},
        {"back key", true, false},
        {"back key while 0:00 shows", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Controller().CapturedMessageTitle.clear();
        SetSetting("CAPTURE_PREFIXmadamenevoa", "1");
        EnterCapture("madamenevoa");
        auto* arms = game::CharacterArmsController::Instance->CharacterArms.front().Get();
        ASSERT_EQ(arms->Character->ID, "ravok");
        // Makes sure that the arms are out first; otherwise the later check that they are put away
        // would pass for arms that never showed.
        ASSERT_TRUE(arms->Owner().ActiveSelf());
        ASSERT_TRUE(Hit());
        StepSeconds(1);
        ASSERT_TRUE(Hit());
        if (c.LastSecond) {
            ASSERT_TRUE(StepUntilHolds([&] { return TextOf("TimeText") == "0:00"; }, 45));
        }
        engine::Animator& body = *Cage("madamenevoa")
                                      .GetComponentInChildren<game::CharacterAnimator>()
                                      ->AnimatorController;
        auto wins = [&] {
            return std::count(body.TriggerHistory().begin(), body.TriggerHistory().end(),
                              std::string("Win"));
        };
        // The history may already hold wins from before, so only a change during the leave counts.
        const auto winsBefore = wins();
        Log.Clear();
        // The second press follows the first without waiting for the hunt, so it would show up as
        // a second request in the log.
        for (int press = 0; press < 2; ++press) {
            if (c.Key)
                PressBack();
            else
                ASSERT_TRUE(Tap("CaptureBackButton"));
        }
        ASSERT_TRUE(StepUntilHolds([&] { return InHunt(); }, 3));
        EXPECT_EQ(wins(), winsBefore) << "the villain does not celebrate an abandoned match";
        EXPECT_EQ(RequestsForTheHunt(), 1u);
        EXPECT_EQ(ShootingController::TotalTargetsHit(), 0);
        EXPECT_EQ(ShootingController::TotalShots(), 0);
        EXPECT_EQ(Setting("CAPTURE_PREFIXmadamenevoa"), "1");
        EXPECT_EQ(Controller().CapturedMessageTitle, "");
        EXPECT_FALSE(Cage("madamenevoa").ActiveSelf());
        EXPECT_FALSE(arms->Owner().ActiveSelf());
        EXPECT_EQ(arms->Owner().Parent(), &game::CharacterArmsController::Instance->Owner())
            << "the arms go back to their rest place, not with the arena's camera";
    }
}

// Content that breaks the rules of the arena: a match that needs no hits still needs one.
TEST_F(ShootingMatchTest, AMatchNeedsAtLeastOneHit) {
    // The value has to be in place before the match sets up its bar, so it is changed as the scene
    // loads. The hook runs for other scenes too, hence the check that there is a match.
    Engine().SceneLoaded().Subscribe([](engine::Scene&) {
        if (ShootingController* match = ShootingController::Instance.Get())
            match->MinTargetsToHit = 0;
    });
    EnterCapture("rainhacinza");
    EXPECT_FLOAT_EQ(Fill(), 1) << "a full bar, not a division by zero";
    // Zero is treated as one, so a single hit takes the bar from 1 to 0 and wins.
    EXPECT_TRUE(Hit());
    EXPECT_TRUE(Match().IsGameOver());
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_TRUE(Log.Contains("MinTargetsToHit is 0"));
}

}  // namespace
