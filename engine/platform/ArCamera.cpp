/*
 * Ties the camera object's enable, update and disable events to the AR kit, copies the kit's pose
 * into the object's local rotation, and reads the live picture from the kit's camera device, which
 * may be absent.
 */
#include "engine/platform/ArCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace engine {

void ArCamera::OnEnable() {
    Debug::Log("[AR] Camera on");
    // The kit must be told first: while it is stopped, CameraPose gives only the identity.
    Ar().CameraStarted(*this);
    FollowPhone();
}

void ArCamera::OnDisable() {
    Debug::Log("[AR] Camera off");
    Ar().CameraStopped();
}

void ArCamera::Update() { FollowPhone(); }

namespace {

// The kit's camera device, without installing a kit where there is none.
const ArCameraDevice* Lens() {
    const ArKit* kit = Services::Find<ArKit>();
    return kit ? kit->CameraDevice() : nullptr;
}

}  // namespace

const Texture* ArCamera::LivePicture() const {
    const ArCameraDevice* lens = Lens();
    return lens ? lens->Picture() : nullptr;
}

bool ArCamera::LivePictureUnderScreen() const {
    const ArCameraDevice* lens = Lens();
    return lens && lens->PictureUnderScreen();
}

void ArCamera::FollowPhone() { GetTransform().SetLocalRotation(Ar().CameraPose()); }

}  // namespace engine
