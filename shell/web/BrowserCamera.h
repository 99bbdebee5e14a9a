// The phone's back camera behind the AR views, through the browser's getUserMedia: while the AR
// kit has a camera device (an AR view runs), the camera runs and its video element lies under
// the page's canvas, exactly behind the screen's picture and cut to its shape as the AR views
// cut the camera's picture; the screen lets it through (ArCameraDevice::PictureUnderScreen),
// so the picture goes from the camera to the phone's screen without the game touching it. The
// device's picture reads the video's pixels only when something draws it into memory (a
// photo). While the kit's tracker wants frames (the cave), each new picture's luma is copied
// for it, and the cave's reference pictures are fetched the first time. The camera stops when
// the view ends. A refused or missing camera leaves the AR views on the simulated picture, as a
// phone without an AR camera shows them (the cave says why, and the player may ask again).
#pragma once

#include <memory>

#include "engine/platform/ArKit.h"
#include "engine/render/Texture.h"
#include "shell/desktop/ScreenMapping.h"

namespace shell {

class BrowserCamera {
public:
    enum class State { OFF, ASKING, LIVE, REFUSED, MISSING };

    BrowserCamera();
    ~BrowserCamera();
    BrowserCamera(const BrowserCamera&) = delete;
    BrowserCamera& operator=(const BrowserCamera&) = delete;

    // Before each step: starts or stops the camera with the kit's camera device and hands the
    // device its picture; true when the screen changes for it (the video came or went).
    bool BeforeStep();
    // Where the screen's picture lies in the page (CSS pixels from the top-left): the video
    // lies behind it.
    void Place(const WindowRect& screen);

    State CurrentState() const;
    // "off", "asking", "live", "refused" or "missing".
    const char* StateName() const;

private:
    // What the kit's camera device says of a state of the page's camera.
    static engine::ArCameraDevice::Access AccessOf(State state);
    // A picture of the video at that size, read from it when asked for.
    static std::shared_ptr<engine::Texture> VideoPicture(int width, int height);

    std::shared_ptr<engine::Texture> picture;
    WindowRect placed;
    bool started = false;
    bool shown = false;  // the video shows under the screen
};

}  // namespace shell
