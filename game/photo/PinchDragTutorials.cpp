/*
 * Swaps the hint panel with its help button and keeps one flag for screen mode and one for AR,
 * which decide whether an unforced Show opens it.
 */
#include "game/photo/PinchDragTutorials.h"

#include "game/photo/TakePhotoManager.h"

namespace game {

void PinchDragTutorials::Start() { Hide(); }

void PinchDragTutorials::Hide() {
    if (Panel) Panel->SetActive(false);
    if (Button) Button->SetActive(true);
}

void PinchDragTutorials::Show(bool force) {
    TakePhotoManager* manager = TakePhotoManager::Instance.Get();
    bool& shown = manager && manager->IsAR ? HasAlreadyShowedBeforeIsAR : HasAlreadyShowedBefore;
    if (!force && shown) return;
    // Set on a forced opening too.
    shown = true;
    if (Panel) Panel->SetActive(true);
    if (Button) Button->SetActive(false);
}

void PinchDragTutorials::ResetRun() {
    HasAlreadyShowedBefore = false;
    HasAlreadyShowedBeforeIsAR = false;
}

}  // namespace game
