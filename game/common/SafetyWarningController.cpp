/*
 * Remembers which mode asked for the warning and, once the player agrees, runs that mode's view
 * switch as a task of this component.
 */
#include "game/common/SafetyWarningController.h"

#include "engine/core/Engine.h"

namespace game {

void SafetyWarningController::Awake() { Show(false); }

void SafetyWarningController::Show(bool show) {
    if (Advise) Advise->SetActive(show);
}

void SafetyWarningController::ShowOnCapture() {
    // Without a panel the player could not agree, so the request is not recorded either.
    if (!Advise) return;
    isFromCapture = true;
    Show(true);
}

void SafetyWarningController::ShowOnTakePicture() {
    if (!Advise) return;
    isFromTakePicture = true;
    Show(true);
}

void SafetyWarningController::SendAgreedClick() {
    Show(false);
    // Once the capture has asked, the warning belongs to it, whatever asked afterwards.
    if (isFromCapture)
        StartSwitch(ArViewSwitch::Mode::CAPTURE);
    else if (isFromTakePicture)
        StartSwitch(ArViewSwitch::Mode::TAKE_PICTURE);
}

// Only the first switch found with that mode is started; with none, nothing happens.
void SafetyWarningController::StartSwitch(ArViewSwitch::Mode mode) {
    for (ArViewSwitch* candidate : engine::FindObjectsOfType<ArViewSwitch>())
        if (candidate->SwitchMode() == mode) {
            StartTask(candidate->ChangeScene());
            return;
        }
}

}  // namespace game
