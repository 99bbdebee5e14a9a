/*
 * Hands out the device record installed as a service, or one shared default built on first use,
 * and maps a platform value to a fixed string.
 */
#include "engine/core/DeviceInfo.h"

#include "engine/core/Services.h"

namespace engine {

DeviceInfo& Device() {
    if (DeviceInfo* device = Services::Find<DeviceInfo>()) return *device;
    static DeviceInfo desktop;
    return desktop;
}

const char* PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::ANDROID:
            return "Android";
        case RuntimePlatform::IPHONE:
            return "iPhone";
        case RuntimePlatform::LINUX_PLAYER:
            return "Linux";
    }
    return "Linux";
}

}  // namespace engine
