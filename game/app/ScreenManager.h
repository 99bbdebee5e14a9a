// Plays the appearance and disappearance of the main scene's screens by state number. A state
// shows its own screen, which is put over the other screens as it starts to appear; the screen
// shown before it goes only when the new screen's content calls HideScreen.Hide. A half-second
// lock keeps two appearances from starting on top of each other: one asked for meanwhile waits
// until the lock has ended and the screen appearing is up, so the screen shown always follows
// the state.
#pragma once

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/common/GameStateEnum.h"
#include "game/common/IController.h"

namespace game {

class ScreenManager : public IController<ScreenManager> {
public:
    // Seconds after an appearance has started during which another appearance waits.
    static constexpr float TRANSITION_LOCK_SECONDS = 0.5f;

    // Editor-set values: one animator per screen, with the triggers "Show" and "Hide";
    // "StartHide" on the introduction's and "StartShow" on the menu's.
    engine::Ref<engine::Animator> IntroductionAnimator;
    engine::Ref<engine::Animator> RegisterAnimator;
    engine::Ref<engine::Animator> MenuAnimator;
    engine::Ref<engine::Animator> InventoryAnimator;
    engine::Ref<engine::Animator> PasswordAnimator;
    engine::Ref<engine::Animator> TakeARouteAnimator;
    engine::Ref<engine::Animator> BannerAnimator;
    engine::Ref<engine::Animator> CharacterAnimator;
    engine::Ref<engine::Animator> SafetyWarningAnimator;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"IntroductionAnimator", IntroductionAnimator},
                {"RegisterAnimator", RegisterAnimator},
                {"MenuAnimator", MenuAnimator},
                {"InventoryAnimator", InventoryAnimator},
                {"PasswordAnimator", PasswordAnimator},
                {"TakeARouteAnimator", TakeARouteAnimator},
                {"BannerAnimator", BannerAnimator},
                {"CharacterAnimator", CharacterAnimator},
                {"SafetyWarningAnimator", SafetyWarningAnimator}};
    }

    // The screen regarded as visible; the introduction from the first frame on.
    GameStateEnum CurrentScreen = GameStateEnum::INTRODUCTION;

    ScreenManager();
    void Start() override;

    // Starts the appearance of that state's screen and remembers it as the screen that the
    // next Hide makes current. Within the lock the appearance waits (the last one asked for
    // wins) until the lock has ended and the screen appearing now has called Hide. States
    // without a screen change only the screen that the next Hide makes current.
    void Show(GameStateEnum newScreen);
    // Starts the disappearance of the current screen and makes the last one that started to
    // appear current.
    void Hide();
    // After a new load of the main scene: hides the introduction and shows the menu by their
    // start animations, without the lock, and makes the menu current.
    engine::Task StartWithMenu();

    // The screen most recently asked for by Show.
    GameStateEnum NewScreenToShow() const { return newScreenToShow; }
    // True for half a second after an appearance has started.
    bool IsInTransition() const { return isInTransition; }

private:
    // The animator field of that state's screen; nullptr for states without a screen.
    const engine::Ref<engine::Animator>* AnimatorOf(GameStateEnum screen) const;
    void Change(GameStateEnum screen, bool show);
    void SetTransitionToFalse();
    // Starts the waiting appearance once the lock has ended and the screen before it is up.
    void ShowWaiting();

    GameStateEnum newScreenToShow = GameStateEnum::LIMBO;
    bool isInTransition = false;
    // The screen that met the lock, to appear next.
    std::optional<GameStateEnum> waitingScreen;
    // A screen has started to appear and its content has not called Hide yet.
    bool appearing = false;
};

}  // namespace game
