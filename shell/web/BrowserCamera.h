// The phone's back camera behind the AR views, through the browser's getUserMedia: while the AR
// kit has a camera device (an AR view runs), the video's newest picture, cropped to the
// screen's shape, is that device's picture (ArCameraDevice::SetPicture), and the camera stops
// when the view ends. A refused or missing camera leaves the AR views on the simulated picture,
// as a phone without an AR camera shows them; the game goes on.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace shell {

class BrowserCamera {
public:
    // The long side of the picture handed over, in pixels: the video is shown stretched over
    // the screen, so a phone's full resolution would cost much and show little more.
    static constexpr int PICTURE_LONG_SIDE = 640;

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
    std::shared_ptr<engine::Texture> picture;
    bool started = false;
};

}  // namespace shell
