// A live picture a camera shows behind its world, the phone camera's in the AR views. While
// one on a camera's object shows, the world renderer fills the view with its middle (the
// simulated camera's hall when the platform hands no picture over) instead of clearing to the
// camera's colour; on the screen, a picture the platform shows under the screen itself (the
// browser's video) is let through instead. The AR camera (engine/platform/ArCamera.h) is one.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class CameraBackdrop : public Behaviour {
public:
    // True while the camera shows the backdrop.
    virtual bool IsShowing() const = 0;
    // The platform camera's picture now, or nullptr when it hands none over.
    virtual const Texture* LivePicture() const = 0;
    // Whether the platform shows that picture under the game's screen itself.
    virtual bool LivePictureUnderScreen() const = 0;
};

}  // namespace engine
