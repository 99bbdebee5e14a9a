/*
 * Looks up the installed DeviceInfo on each call, else one lasting default object.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Services.h"

namespace engine {

DeviceInfo& Device() {
    if (DeviceInfo* device = Services::Find<DeviceInfo>()) return *device;
    static DeviceInfo desktop;
    return desktop;
}

}  // namespace engine
