// The AR kit's camera on a scene's camera object: while it is enabled, the scene is seen over
// the device camera's live picture and the AR kit (ArKit.h) tracks the device: the object's
// local rotation follows the phone (ArKit::CameraPose), so the view turns as the player aims
// the phone. The AR scenes' content puts it on their camera, switched off until the game
// switches it on.
#pragma once

#include "engine/render/CameraBackdrop.h"

namespace engine {

class ArCamera : public CameraBackdrop {
public:
    // True while the camera feeds the scene (enabled on an active object).
    bool IsRunning() const { return IsActiveAndEnabled(); }
    bool IsShowing() const override { return IsRunning(); }
    // The kit's camera picture, when the platform hands one over.
    const Texture* LivePicture() const override;
    bool LivePictureUnderScreen() const override;

    // Starting and stopping tell the kit (ArKit::CameraStarted, CameraStopped).
    void OnEnable() override;
    void OnDisable() override;
    // Turns the object to where the phone points now.
    void Update() override;

private:
    void FollowPhone();
};

}  // namespace engine
