#include "game/server/HideFacebookLoginOption.h"

#include "engine/core/DeviceInfo.h"
#include "engine/core/GameObject.h"

namespace game {

void HideFacebookLoginOption::Awake() {
    if (engine::Device().Platform == engine::RuntimePlatform::IPHONE) Owner().SetActive(false);
}

}  // namespace game
