/*
 * Ties a camera component's enabled state to the AR kit's count of running cameras and copies the
 * kit's pose each frame.
 */
#include "engine/platform/ArCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ArKit.h"

namespace engine {

void ArCamera::OnEnable() {
    Debug::Log("[AR] Camera on");
    // Must come before FollowPhone, because the kit reports no rotation until it has started.
    Ar().CameraStarted();
    FollowPhone();
}

void ArCamera::OnDisable() {
    Debug::Log("[AR] Camera off");
    Ar().CameraStopped();
}

}  // namespace engine

namespace engine {

void ArCamera::Update() { FollowPhone(); }

void ArCamera::FollowPhone() { GetTransform().SetLocalRotation(Ar().CameraPose()); }

}  // namespace engine
