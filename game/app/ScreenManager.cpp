#include "game/app/ScreenManager.h"

#include "engine/core/Log.h"

namespace game {

ScreenManager::ScreenManager() {
    // The name must match the one Change passes to Invoke, or the lock would not be released.
    RegisterNamed("SetTransitionToFalse", [this] { SetTransitionToFalse(); });
}

void ScreenManager::Start() { CurrentScreen = GameStateEnum::INTRODUCTION; }

void ScreenManager::Show(GameStateEnum newScreen) {
    engine::Debug::Log("ScreenManager Show " + ToString(newScreen));
    waitingScreen.reset();
    const engine::Ref<engine::Animator>* slot = AnimatorOf(newScreen);
    if (isInTransition && slot && *slot) {
        // The state has changed already (a tap within the lock): its screen must follow, so it
        // appears as soon as the one appearing now allows.
        engine::Debug::Log("Scapeing transition");
        waitingScreen = newScreen;
        return;
    }
    newScreenToShow = newScreen;
    Change(newScreen, true);
}

void ScreenManager::Hide() {
    engine::Debug::Log("Hide CurrentScreen  " + ToString(CurrentScreen));
    Change(CurrentScreen, false);
    CurrentScreen = newScreenToShow;
    appearing = false;
    ShowWaiting();
}

void ScreenManager::ShowWaiting() {
    if (!waitingScreen || isInTransition || appearing) return;
    const GameStateEnum screen = *waitingScreen;
    waitingScreen.reset();
    newScreenToShow = screen;
    Change(screen, true);
}

engine::Task ScreenManager::StartWithMenu() {
    engine::Ref<ScreenManager> self(this);
    engine::Debug::Log("StartWithMenu");
    if (IntroductionAnimator) IntroductionAnimator->SetTrigger("StartHide");
    if (MenuAnimator) {
        MenuAnimator->Owner().GetTransform().SetAsLastSibling();
        MenuAnimator->SetTrigger("StartShow");
    }
    co_await engine::WaitSeconds{0.01};
    // The manager may have been destroyed during the wait, so no member is touched before this
    // test.
    if (!self) co_return;
    CurrentScreen = GameStateEnum::MENU;
}

// Returns the address of the field so that Change can tell two cases apart: nullptr is a state
// without a screen and is ignored, while an empty field is a setup error and is logged.
const engine::Ref<engine::Animator>* ScreenManager::AnimatorOf(GameStateEnum screen) const {
    switch (screen) {
        case GameStateEnum::INTRODUCTION:
            return &IntroductionAnimator;
        case GameStateEnum::MENU:
            return &MenuAnimator;
        case GameStateEnum::INVENTORY:
            return &InventoryAnimator;
        case GameStateEnum::PASSWORD:
            return &PasswordAnimator;
        case GameStateEnum::TAKE_A_ROUTE:
            return &TakeARouteAnimator;
        case GameStateEnum::REGISTER:
            return &RegisterAnimator;
        case GameStateEnum::BANNER:
            return &BannerAnimator;
        case GameStateEnum::CHARACTER:
            engine::Debug::Log(" change Character");
            return &CharacterAnimator;
        case GameStateEnum::SAFETY_WARNING:
            return &SafetyWarningAnimator;
        default:
            return nullptr;  // the states with a scene of their own have no screen here
    }
}

void ScreenManager::Change(GameStateEnum screen, bool show) {
    const engine::Ref<engine::Animator>* slot = AnimatorOf(screen);
    if (!slot) return;
    engine::Animator* animator = slot->Get();
    if (!animator) {
        engine::Debug::LogError("[ScreenManager] The screen of " + ToString(screen) +
                                " has no animator; set it in the main scene.");
        return;
    }
    if (show) {
        engine::Debug::Log("Doing the transition");
        isInTransition = true;
        appearing = true;
        Invoke("SetTransitionToFalse", TRANSITION_LOCK_SECONDS);
        // The screen that appears lies over the others from its first frame, so it takes the
        // taps at once and the one it covers no longer does.
        animator->Owner().GetTransform().SetAsLastSibling();
    }
    // A screen hidden and shown again in one frame (the one that waited for the lock) plays
    // the later of the two.
    animator->ResetTrigger(show ? "Hide" : "Show");
    animator->SetTrigger(show ? "Show" : "Hide");
}

void ScreenManager::SetTransitionToFalse() {
    engine::Debug::Log("SetTransitionToFalse");
    isInTransition = false;
    ShowWaiting();
}

}  // namespace game
