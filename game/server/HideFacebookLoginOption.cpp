/*
 * Deactivates its own game object in Awake when either condition holds; nothing here turns it on
 * again.
 */
#include "game/server/HideFacebookLoginOption.h"

#include "engine/core/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FacebookLogin.h"

namespace game {

void HideFacebookLoginOption::Awake() {
    if (engine::Device().Platform == engine::RuntimePlatform::IPHONE ||
        !engine::Facebook().IsOffered())
        Owner().SetActive(false);
}

}  // namespace game
