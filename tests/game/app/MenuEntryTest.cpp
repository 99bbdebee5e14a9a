/*
 * Checks what entering the menu does when the player comes from another screen, from a mode with
 * its own scene, from the menu itself and from the cave, and that entering the photo mode starts
 * the AR camera. SetUp plays through the introduction and subscribes to scene loads only
 * afterwards, so the recorded names are those of scenes loaded by the test body. The tests then
 * compare animator trigger histories, the ambience source, the banner clock and the screen
 * orientation before and after a state change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/Screen.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "support/GameWorld.h"

using O = engine::ScreenOrientation;
using S = game::GameStateEnum;

namespace {

// A registered player with a hero: the introduction leads to the menu.
class MenuEntryTest : public testing_support::GameWorld {
protected:
    void SetUp() override {
        // Both settings must be stored before the game starts, because they decide whether the
        // introduction leads to the menu or to registration or the hero choice.
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "kesso");
        StartGame();
        StepUntilIdle();
        StepSeconds(3.5);
        ASSERT_EQ(CurrentState(), static_cast<int>(S::MENU));
        Engine().SceneLoaded().Subscribe([this](engine::Scene& s) { loads.push_back(s.Name()); });
    }

    // Long enough for the screen manager's lock to let the next screen appear.
    static double ScreenLock() { return game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1; }
    // Looked up on each call because reloading the main scene brings a new screen manager; a
    // reference kept from before the hunt would be stale.
    game::ScreenManager& Screens() { return *game::ScreenManager::Instance; }
    engine::AudioSource& Ambience() {
        return *Engine()
                    .Find(game::MenuState::AMBIENCE_OBJECT)
                    ->GetComponent<engine::AudioSource>();
    }
    // Gives the triggers fired after the first `from` ones: with a history of five and `from` at
    // 4, only the last is returned. `from` must not exceed the history's size.
    static std::vector<std::string> Since(const engine::Animator& animator, size_t from) {
        const auto& history = animator.TriggerHistory();
        return {history.begin() + static_cast<long>(from), history.end()};
    }

    std::vector<std::string> loads;
};

TEST_F(MenuEntryTest, FromAScreenTheMenuShowsFromAModeTheMainSceneComesBack) {
    ChangeStateAndWait(S::INVENTORY);
    // A menu requested while the inventory's transition lock still holds would not appear, and no
    // Show trigger would be recorded.
    StepSeconds(ScreenLock());
    size_t before = Screens().MenuAnimator->TriggerHistory().size();
    ChangeStateAndWait(S::MENU);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Since(*Screens().MenuAnimator, before), std::vector<std::string>{"Show"});

    ChangeStateAndWait(S::HUNT);
    ChangeStateAndWait(S::MENU);
    EXPECT_EQ(loads, (std::vector<std::string>{"Hunt", "Main"}));
    // A fresh screen manager: the menu takes the introduction's place by the start animations.
    EXPECT_EQ(Since(*Screens().MenuAnimator, 0), std::vector<std::string>{"StartShow"});
    EXPECT_EQ(Since(*Screens().IntroductionAnimator, 0), std::vector<std::string>{"StartHide"});
    EXPECT_EQ(Screens().CurrentScreen, S::MENU);
    EXPECT_TRUE(Ambience().IsPlaying());
}

TEST_F(MenuEntryTest, ARepeatedMenuOnlyRestartsAStoppedAmbienceAndTheBannerClock) {
    ASSERT_TRUE(Ambience().IsPlaying());
    // Moves the ambience past 2 seconds, so that a restart would show as a smaller playback time
    // below.
    StepSeconds(2);
    size_t before = Screens().MenuAnimator->TriggerHistory().size();
    double requested = engine::Time::GameTimeExact();

    ChangeStateAndWait(S::MENU);
    EXPECT_GE(Ambience().Time(), 2.0f);  // playing on, not started again
    // The clock moves although the state was already the menu, so the wait for the banner counts
    // from the repeated entry.
    EXPECT_GT(Controller().LastTimeEnteredMenu, requested);
    EXPECT_EQ(Screens().MenuAnimator->TriggerHistory().size(), before);
    EXPECT_TRUE(loads.empty());

    Ambience().Stop();
    ChangeStateAndWait(S::MENU);
    EXPECT_TRUE(Ambience().IsPlaying());
    EXPECT_LT(Ambience().Time(), 0.1f);
}

TEST_F(MenuEntryTest, TheMenuTurnsUprightTheCaveSidewaysAndLeavingTheCaveTurnsBack) {
    engine::Screen& screen = engine::Screen::Current();
    auto expectPermissions = [&](bool portrait, bool landscape) {
        EXPECT_EQ(screen.AutorotateToPortrait, portrait);
        EXPECT_EQ(screen.AutorotateToPortraitUpsideDown, portrait);
        EXPECT_EQ(screen.AutorotateToLandscapeLeft, landscape);
        EXPECT_EQ(screen.AutorotateToLandscapeRight, landscape);
    };
    EXPECT_EQ(screen.Orientation(), O::AUTO_ROTATION);
    expectPermissions(true, false);
    // Subscribed after the first checks, so the list holds only the changes made by the cave and
    // the way back.
    std::vector<O> shown;
    screen.OrientationChanged().Subscribe([&](O o) { shown.push_back(o); });

    ChangeStateAndWait(S::CAVE);
    EXPECT_EQ(screen.Orientation(), O::LANDSCAPE_LEFT);
    expectPermissions(false, true);

    // Plain ChangeState is used so the test can stop between the cave's exit and the menu's entry;
    // ChangeStateAndWait would step past that moment.
    Controller().ChangeState(S::MENU);
    // The exit turns the screen upright and leaves the permissions to the menu's entry.
    ASSERT_TRUE(StepUntil([&] { return screen.Orientation() == O::PORTRAIT; }));
    expectPermissions(false, true);
    StepUntilIdle();
    EXPECT_EQ(screen.Orientation(), O::AUTO_ROTATION);
    expectPermissions(true, false);
    // The final return to AUTO_ROTATION adds no third entry: Orientation() reports it, but the
    // event is expected to fire only for the two actual turns.
    EXPECT_EQ(shown, (std::vector<O>{O::LANDSCAPE_LEFT, O::PORTRAIT}));
}

TEST_F(MenuEntryTest, ThePhotoEntrySwitchesOnTheArCameraOfThePhotoScene) {
    // Drops the lines logged during start-up, so the count of 1 covers the photo entry alone.
    Log.Clear();
    ChangeStateAndWait(S::TAKE_PHOTO);
    auto* camera = engine::FindObjectOfType<engine::ArCamera>();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->IsRunning());
    EXPECT_EQ(Log.Count("[AR] Camera on"), 1u);
}

}  // namespace
