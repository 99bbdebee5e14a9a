#include "game/app/RunReset.h"

#include "game/capture/ShootingController.h"
#include "game/device/ChangeQuality.h"
#include "game/device/Devices.h"
#include "game/hunt/HuntScene.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/TakePhotoManager.h"

namespace game {

// The one list of the run's values; a value that outlives scene loads joins it here.
void ResetRun() {
    ShootingController::ResetRun();
    HuntScene::ElementsToHunt().clear();
    TakePhotoManager::ResetRun();
    PinchDragTutorials::ResetRun();
    K7QGames::Devices::Reset();
    ChangeQuality::Reset();
}

}  // namespace game
