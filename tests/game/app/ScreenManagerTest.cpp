/*
 * Tests how one screen gives way to another, in two steps: Show starts the new screen appearing,
 * and Hide later sends the old one off and makes the new one current. The first half drives a
 * manager built over bare animators and reads the triggers each one received, so timing and order
 * can be checked without real panels. The second half runs the whole game, changes state directly
 * or by tapping buttons, and checks which panels are active and which controls answer. Both halves
 * depend on game time being stepped by hand, since half a second after a Show decides whether the
 * next one plays or waits.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

using game::GameStateEnum;
using game::ScreenManager;
using S = GameStateEnum;
using Triggers = std::vector<std::string>;

namespace {

// A screen manager over bare animators, so each test reads exactly which triggers it fired.
class ScreenManagerTest : public testing_support::TestWorld {
protected:
    void SetUp() override { Fresh(); }
    // Loads a new empty scene (which removes the last one) with a new manager and screens.
    void Fresh() {
        // The map holds raw pointers to components of the scene about to be removed, so it is
        // emptied before they go.
        animators.clear();
        StartEmptyScene();
        engine::GameObject& root = Engine().CreateObject("Screens");
        // Five states get an animator here. Any other state, such as HUNT, counts as one without a
        // screen in the tests below.
        Engine().BuildDeferred([&] {
            manager = &root.AddComponent<ScreenManager>();
            manager->IntroductionAnimator = &Screen(root, S::INTRODUCTION);
            manager->MenuAnimator = &Screen(root, S::MENU);
            manager->InventoryAnimator = &Screen(root, S::INVENTORY);
            manager->CharacterAnimator = &Screen(root, S::CHARACTER);
            manager->RegisterAnimator = &Screen(root, S::REGISTER);
        });
        StepFrames(1);
    }
    // Makes a child object named after the state and records its animator, so the tests can look
    // up triggers by state.
    engine::Animator& Screen(engine::GameObject& root, S state) {
        auto& animator = root.AddChild(game::ToString(state)).AddComponent<engine::Animator>();
        animators[state] = &animator;
        return animator;
    }
    // Only for states built in Fresh: at() throws for any other, where operator[] would quietly
    // add a null pointer.
    const Triggers& Fired(S state) { return animators.at(state)->TriggerHistory(); }

    // Belongs to the scene and is replaced by each Fresh, so a copy kept across that call would
    // dangle.
    ScreenManager* manager = nullptr;
    std::map<S, engine::Animator*> animators;
};

// Steps of a screen sequence: show a screen, hide the current one, or let time pass.
struct Op {
    enum { SHOW, HIDE, WAIT } Kind;
    // Read for SHOW only, as Seconds is for WAIT only; the helpers below leave the unused ones at
    // their defaults.
    S Screen = S::LIMBO;
    double Seconds = 0;
};
Op Show(S s) { return {Op::SHOW, s}; }
Op Hide() { return {Op::HIDE}; }
Op Wait(double s) { return {Op::WAIT, S::LIMBO, s}; }

struct LockCase {
    const char* Name;
    std::vector<Op> Ops;
    std::map<S, Triggers> Expected;  // screens not named fired nothing
    // CurrentScreen once all the steps have run. It changes on Hide, not on Show, so it can differ
    // from the last screen asked for.
    S Current;
};

// Each row is played on a fresh manager whose current screen is INTRODUCTION. In the second row
// MENU shows at 0 s and takes the lock, INVENTORY is asked for at 0.2 s and waits, and Hide sends
// INTRODUCTION off and makes MENU current. At 0.6 s the lock is over, so INVENTORY has had its
// Show, and the last Hide sends MENU off. Without that first Hide, as in the third row, INVENTORY
// would still be waiting at 0.6 s.
TEST_F(ScreenManagerTest, TheHalfSecondLockHoldsAppearancesBackButNeverDisappearances) {
    const LockCase cases[] = {
        {"a show within the lock waits for the lock to end",
         {Show(S::MENU), Wait(0.2), Show(S::INVENTORY), Hide()},
         {{S::MENU, {"Show"}}, {S::INTRODUCTION, {"Hide"}}},
         S::MENU},
        {"then it appears, and the next Hide makes it current",
         {Show(S::MENU), Wait(0.2), Show(S::INVENTORY), Hide(), Wait(0.4), Hide()},
         {{S::MENU, {"Show", "Hide"}}, {S::INVENTORY, {"Show"}}, {S::INTRODUCTION, {"Hide"}}},
         S::INVENTORY},
        {"it also waits for the screen appearing to be up",
         {Show(S::MENU), Wait(0.2), Show(S::INVENTORY), Wait(0.4)},
         {{S::MENU, {"Show"}}},
         S::INTRODUCTION},
        {"the last screen asked for within the lock is the one that appears",
         {Show(S::MENU), Show(S::INVENTORY), Show(S::CHARACTER), Hide(), Wait(0.6)},
         {{S::MENU, {"Show"}}, {S::CHARACTER, {"Show"}}, {S::INTRODUCTION, {"Hide"}}},
         S::MENU},
        {"a state without a screen asked for within the lock leaves none waiting",
         {Show(S::MENU), Show(S::INVENTORY), Show(S::HUNT), Hide(), Wait(0.6)},
         {{S::MENU, {"Show"}}, {S::INTRODUCTION, {"Hide"}}},
         S::HUNT},
        {"after the lock the next show plays",
         {Show(S::MENU), Wait(0.52), Show(S::INVENTORY), Hide()},
         {{S::MENU, {"Show"}}, {S::INVENTORY, {"Show"}}, {S::INTRODUCTION, {"Hide"}}},
         S::INVENTORY},
        {"a state without a screen takes no lock",
         {Show(S::HUNT), Show(S::MENU)},
         {{S::MENU, {"Show"}}},
         S::INTRODUCTION},
        {"a state without a screen still becomes current on Hide",
         {Show(S::HUNT), Hide()},
         {{S::INTRODUCTION, {"Hide"}}},
         S::HUNT},
        {"hiding twice hides the new screen the second time",
         {Show(S::REGISTER), Hide(), Hide()},
         {{S::REGISTER, {"Show", "Hide"}}, {S::INTRODUCTION, {"Hide"}}},
         S::REGISTER},
        {"hiding is not held by the lock",
         {Show(S::CHARACTER), Hide(), Show(S::MENU), Hide(), Wait(0.6)},
         {{S::CHARACTER, {"Show", "Hide"}}, {S::INTRODUCTION, {"Hide"}}, {S::MENU, {"Show"}}},
         S::CHARACTER},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Trigger histories, the lock and a waiting screen would otherwise carry over from the row
        // before.
        Fresh();
        for (const Op& op : c.Ops) {
            if (op.Kind == Op::SHOW) manager->Show(op.Screen);
            if (op.Kind == Op::HIDE) manager->Hide();
            if (op.Kind == Op::WAIT) StepSeconds(op.Seconds);
        }
        // Walks every animator, not just the expected ones, so a stray trigger on a screen the row
        // does not name fails too.
        for (auto& [state, animator] : animators) {
            auto it = c.Expected.find(state);
            EXPECT_EQ(animator->TriggerHistory(), it == c.Expected.end() ? Triggers{} : it->second)
                << game::ToString(state);
        }
        EXPECT_EQ(manager->CurrentScreen, c.Current);
    }
}

// Checks both sides of the limit: at 0.48 s a Show is still held back, and at 0.52 s the lock has
// ended. The log texts are matched as the manager writes them, odd spelling and double space
// included.
TEST_F(ScreenManagerTest, TheLockLastsHalfASecondAndIsLogged) {
    manager->Show(S::MENU);
    EXPECT_TRUE(manager->IsInTransition());
    EXPECT_TRUE(Log.Contains("ScreenManager Show MENU"));
    EXPECT_TRUE(Log.Contains("Doing the transition"));
    StepSeconds(0.48);
    manager->Show(S::CHARACTER);
    EXPECT_TRUE(Log.Contains("Scapeing transition"));
    EXPECT_TRUE(Log.Contains(" change Character"));
    StepSeconds(0.04);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_TRUE(Log.Contains("SetTransitionToFalse"));
    // No Hide has run until now, so the current screen is still INTRODUCTION although MENU has
    // already been shown.
    manager->Hide();
    EXPECT_TRUE(Log.Contains("Hide CurrentScreen  INTRODUCTION"));
}

// The triggers fire as soon as the task starts, but the current screen changes only a frame later,
// hence the checks on both sides of StepFrames.
TEST_F(ScreenManagerTest, StartWithMenuSwapsTheStartScreensWithoutTheLock) {
    manager->StartTask(manager->StartWithMenu());
    EXPECT_EQ(Fired(S::INTRODUCTION), Triggers{"StartHide"});
    EXPECT_EQ(Fired(S::MENU), Triggers{"StartShow"});
    EXPECT_EQ(manager->CurrentScreen, S::INTRODUCTION);
    EXPECT_FALSE(manager->IsInTransition());
    StepFrames(1);
    EXPECT_EQ(manager->CurrentScreen, S::MENU);
}

TEST_F(ScreenManagerTest, AMissingAnimatorIsReportedAndTakesNoLock) {
    manager->PasswordAnimator.Reset();
    manager->Show(S::PASSWORD);
    EXPECT_FALSE(manager->IsInTransition());
    EXPECT_TRUE(Log.Contains("[ScreenManager] The screen of PASSWORD has no animator"));
}

// The real screens: each appearance hides the screen before it once it has played.
class MainScreensTest : public testing_support::GameWorld {
protected:
    // Reads the panel's own active flag, not that of its parents. A screen absent from the scene
    // counts as not shown; one that is present must have a "Panel" child.
    bool PanelShown(const std::string& screen) {
        engine::GameObject* root = engine::FindObject(screen);
        return root && root->GetTransform().Find("Panel")->Owner().ActiveSelf();
    }
};

TEST_F(MainScreensTest, ANewScreenHidesThePreviousOneOnceItIsUp) {
    StartGame();
    StepSeconds(1);
    ASSERT_TRUE(ScreenManager::Instance);
    EXPECT_TRUE(PanelShown("IntroductionScreen"));
    EXPECT_FALSE(PanelShown("RegisterScreen"));

    // From here the clock stands at 3.1 s, 3.7 s and 4.3 s: both panels are active, then REGISTER
    // has become current, then the introduction's panel is switched off.
    StepSeconds(2.1);
    ASSERT_EQ(CurrentState(), static_cast<int>(S::REGISTER));
    EXPECT_TRUE(PanelShown("RegisterScreen"));
    EXPECT_TRUE(PanelShown("IntroductionScreen")) << "the old screen stays until the new one is up";
    StepSeconds(0.6);
    EXPECT_EQ(ScreenManager::Instance->CurrentScreen, S::REGISTER);
    StepSeconds(0.6);
    EXPECT_FALSE(PanelShown("IntroductionScreen"));
    EXPECT_TRUE(PanelShown("RegisterScreen"));
}

TEST_F(MainScreensTest, BackFromAStateWithItsOwnSceneTheMenuTakesTheIntroductionsPlace) {
    BootToMenu();
    ChangeStateAndWait(S::HUNT);
    ChangeStateAndWait(S::MENU);
    StepSeconds(1);
    EXPECT_EQ(ScreenManager::Instance->CurrentScreen, S::MENU);
    EXPECT_TRUE(PanelShown("MenuScreen"));
    EXPECT_FALSE(PanelShown("IntroductionScreen"));
    EXPECT_TRUE(Log.Contains("StartWithMenu"));

    // Going on to another screen shows that the menu really is the current one: it is the menu's
    // panel that must go away.
    ChangeStateAndWait(S::INVENTORY);
    StepSeconds(1);
    EXPECT_TRUE(PanelShown("InventoryScreen"));
    EXPECT_FALSE(PanelShown("MenuScreen"));
    EXPECT_EQ(ScreenManager::Instance->CurrentScreen, S::INVENTORY);
}

TEST_F(MainScreensTest, AButtonTappedAsTheMenuComesBackBringsItsScreen) {
    // With both settings stored before the start, the game goes to the menu; without them it would
    // stop at the registration.
    SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
    SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
    StartGame();
    StepSeconds(4);
    ASSERT_TRUE(Tap("InventoryButton"));
    StepSeconds(1.5);
    ASSERT_TRUE(Tap("InventoryBackButton"));
    // Waits for the moment the menu is asked for, so that the 0.2 s below are counted from the
    // start of its lock and the tap falls inside it.
    StepUntil([] { return ScreenManager::Instance->NewScreenToShow() == S::MENU; });
    // Within the menu's half second, "Asilo" again.
    StepSeconds(0.2);
    ASSERT_TRUE(Tap("InventoryButton"));
    StepSeconds(2);
    EXPECT_EQ(CurrentState(), static_cast<int>(S::INVENTORY));
    EXPECT_EQ(ScreenManager::Instance->CurrentScreen, S::INVENTORY);
    EXPECT_TRUE(PanelShown("InventoryScreen"));
    EXPECT_FALSE(PanelShown("MenuScreen"));
    // An active panel alone does not prove the screen usable, so its back button is tapped as well
    // and must lead to the menu.
    EXPECT_TRUE(Tap("InventoryBackButton")) << "the inventory's controls work";
    StepSeconds(1.5);
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
    EXPECT_TRUE(PanelShown("MenuScreen"));
}

TEST_F(MainScreensTest, TheAppearingScreenTakesTheTapsAtOnceAndTheLeavingOneNoLonger) {
    BootToMenu();
    ASSERT_TRUE(Tap("InventoryButton"));
    StepSeconds(1.5);
    ASSERT_EQ(ScreenManager::Instance->CurrentScreen, S::INVENTORY);

    // Back to the menu, which lies before the inventory among the screens.
    ASSERT_TRUE(Tap("InventoryBackButton"));
    StepUntil([] { return ScreenManager::Instance->NewScreenToShow() == S::MENU; });
    // A little over a third of the slide: the menu's button is on the screen, the inventory's
    // "<" at the left edge not yet under the menu's panel.
    StepSeconds(0.18);
    // Returns whichever control would take a tap at the object's centre, which may belong to
    // another object. A missing object also gives nullptr, so EXPECT_NE reports it; ASSERT_NE
    // cannot be used in a lambda that returns a value.
    auto controlAtCentreOf = [](const std::string& name) {
        engine::GameObject* object = engine::FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? engine::UiRaycaster::ControlAt(engine::ScreenRectOf(*object).Center())
                      : nullptr;
    };
    engine::Selectable* menuButton =
        engine::FindObject("InventoryButton")->GetComponent<engine::Selectable>();
    EXPECT_EQ(controlAtCentreOf("InventoryButton"), menuButton)
        << "the menu's buttons work while it slides in";
    EXPECT_EQ(controlAtCentreOf("InventoryScrollBackButton"), nullptr)
        << "where the sliding menu does not cover the inventory yet, its buttons are dead";
    // Guards the two checks above: had the panel already reached its resting place at x = 0, they
    // would say nothing about the time of the slide.
    EXPECT_NE(engine::FindObject("MenuScreen")->GetTransform().Find("Panel")->LocalPosition().x, 0)
        << "still sliding";
}

}  // namespace
