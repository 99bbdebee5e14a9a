#include "engine/platform/ArCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace engine {

void ArCamera::OnEnable() {
    Debug::Log("[AR] Camera on");
    Ar().CameraStarted();
    FollowPhone();
}

void ArCamera::OnDisable() {
    Debug::Log("[AR] Camera off");
    Ar().CameraStopped();
}

void ArCamera::Update() { FollowPhone(); }

const Texture* ArCamera::LivePicture() const {
    const ArKit* kit = Services::Find<ArKit>();
    const ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    return lens ? lens->Picture() : nullptr;
}

void ArCamera::FollowPhone() { GetTransform().SetLocalRotation(Ar().CameraPose()); }

}  // namespace engine
