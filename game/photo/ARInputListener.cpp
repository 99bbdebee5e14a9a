/*
 * Turns a lone finger's finished tap into one input event for the AR kit.
 */
#include "game/photo/ARInputListener.h"

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "game/photo/TakePhotoManager.h"
#include "game/photo/TapTracker.h"

namespace game {

void ARInputListener::Update() {
    TakePhotoManager* manager = TakePhotoManager::Instance.Get();
    const int count = engine::Input::TouchCount();
    const float height = static_cast<float>(engine::Device().ScreenHeight);
    if ((manager && manager->CharacterSelectorOpened()) || count != 1 ||
        engine::Input::GetTouch(0).Position.y / height < BOTTOM_STRIP) {
        // Only a new touch clears this flag, in FollowTap, so a finger that slides up out of the
        // strip places nothing.
        touchMoved = true;
        return;
    }
    if (FollowTap(engine::Input::GetTouch(0), touchMoved)) {
        engine::Debug::Log("OnInputReceivedEvent");
        RaiseInputReceived({0.0f, 0.0f});
    }
}

}  // namespace game
