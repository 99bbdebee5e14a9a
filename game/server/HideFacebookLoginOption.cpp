/*
 * Deactivates its owner during Awake when the device reports an iPhone; other platforms leave it
 * untouched.
 */
#include "game/server/HideFacebookLoginOption.h"

#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"

namespace game {

void HideFacebookLoginOption::Awake() {
    if (engine::Device().Platform == engine::RuntimePlatform::IPHONE) Owner().SetActive(false);
}

}  // namespace game
