/*
 * Builds an Android device record around the caller's identifier and moves its ownership into the
 * engine's services, replacing nothing in the caller's hands.
 */
#include "tests/game/server/DeviceIdentity.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/platform/DeviceInfo.h"

namespace account_test {

void InstallDevice(const std::string& uniqueIdentifier) {
    auto device = std::make_unique<engine::DeviceInfo>();
    device->Platform = engine::RuntimePlatform::ANDROID;
    device->UniqueIdentifier = uniqueIdentifier;
    engine::Services::Set(std::move(device));
}

}  // namespace account_test
