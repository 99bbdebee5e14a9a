// The controller of both capture arenas, "Capture" (3D) and "CaptureAR": on start it brings
// the caged villain and the hero's arms on stage and fades the screen in; it offers the shot
// button, the back action (to the hunt, without a capture) and the switch between the arenas.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/common/ArViewSwitch.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"

namespace game {

class CaptureScene : public IController<CaptureScene>, public ArViewSwitch {
public:
    // Seconds of the pop-up of a phone that cannot run the AR arena.
    static constexpr float NO_AR_SECONDS = 10.0f;
    // Seconds the AR hint stays after the fade-in.
    static constexpr float TUTORIAL_AR_SECONDS = 5.0f;

    // Editor-set values.
    engine::Ref<engine::GameObject> TutorialAR;  // may be absent
    bool IsAR = false;

    // Set on start.
    engine::Ref<engine::GameObject> CurrentArrestedCharacter;
    engine::Ref<engine::Animator> CurrentArrestedCharacterAnimator;
    engine::Ref<CharacterScreenItem> CurrentCharacterScreenItem;

    void Start() override;
    // The back key, released, leaves as the back button does.
    void Update() override;
    // Puts the characters back where they rest if the arena goes without hiding them.
    void OnDestroy() override;

    // True when the live arena is the AR one.
    static bool InAR();
    // True while the live arena fades out for the hunt or for the other arena.
    static bool LeavingArena();
    // Hides the villain's cage and the hero's arms of the current match.
    static void UnloadArenaCharacters();

    void ShotButtonClick();
    void BackButtonClick();
    void RAButtonClick();
    void UnloadCharacters();

    Mode SwitchMode() const override { return Mode::CAPTURE; }
    // Fades out and loads the other arena; the match goes on there.
    engine::Task ChangeScene() override;

private:
    engine::Task StartRoutine();
    engine::Task BackTask();
    // Back and switch are refused once the arena is being left or the match has ended.
    bool CanLeave() const;

    bool isAllowedGyroscope = false;
    bool leaving = false;
    bool charactersShown = false;
};

}  // namespace game
