#include "engine/platform/ArCamera.h"

#include "engine/core/Log.h"
#include "engine/platform/ArKit.h"

namespace engine {

void ArCamera::OnEnable() {
    Debug::Log("[AR] Camera on");
    Ar().CameraStarted();
}

void ArCamera::OnDisable() {
    Debug::Log("[AR] Camera off");
    Ar().CameraStopped();
}

}  // namespace engine
