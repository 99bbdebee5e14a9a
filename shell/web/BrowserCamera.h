// The phone's back camera behind the AR views, through the browser's getUserMedia: while the AR
// kit has a camera device (an AR view runs), the video's newest picture, whole, is that
// device's picture (ArCameraDevice::SetPicture), and the camera stops when the view ends. The
// picture goes from the video to WebGL on the graphics card (a texel writer); its pixels are
// read only when something asks for them (a photo). A refused or missing camera leaves the AR
// views on the simulated picture, as a phone without an AR camera shows them; the game goes on.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace shell {

class BrowserCamera {
public:
    enum class State { OFF, ASKING, LIVE, REFUSED, MISSING };

    BrowserCamera();
    ~BrowserCamera();
    BrowserCamera(const BrowserCamera&) = delete;
    BrowserCamera& operator=(const BrowserCamera&) = delete;

    // Before each step: starts or stops the camera with the kit's camera device and hands a new
    // picture over; true when one was handed over (the screen changes).
    bool BeforeStep();

    State CurrentState() const;
    // "off", "asking", "live", "refused" or "missing".
    const char* StateName() const;

private:
    // A picture of the video at that size, drawn straight from it.
    static std::shared_ptr<engine::Texture> VideoPicture(int width, int height);

    std::shared_ptr<engine::Texture> picture;
    bool started = false;
};

}  // namespace shell
