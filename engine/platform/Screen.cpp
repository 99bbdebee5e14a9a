/*
 * Keeps three orientations apart: the one the game requested, the one the device is held in and
 * the one the picture shows. SetOrientation and HoldDevice record the first two, and under
 * automatic rotation both leave the choice to Rotate. Every change of the third goes through Show,
 * which turns the device's screen size and then tells the listeners. The autorotation flags are
 * read only while Rotate chooses, so changing one moves nothing by itself.
 */
#include "engine/platform/Screen.h"

#include <memory>
#include <utility>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"

namespace engine {

Screen& Screen::Current() {
    if (Screen* screen = Services::Find<Screen>()) return *screen;
    return Services::Set(std::make_unique<Screen>());
}

void Screen::SetOrientation(ScreenOrientation value) {
    requested = value;
    if (value == ScreenOrientation::AUTO_ROTATION)
        Rotate();
    else
        Show(value);
}

bool Screen::AllowsAutorotation(ScreenOrientation value) const {
    switch (value) {
        case ScreenOrientation::PORTRAIT:
            return AutorotateToPortrait;
        case ScreenOrientation::PORTRAIT_UPSIDE_DOWN:
            return AutorotateToPortraitUpsideDown;
        case ScreenOrientation::LANDSCAPE_LEFT:
            return AutorotateToLandscapeLeft;
        case ScreenOrientation::LANDSCAPE_RIGHT:
            return AutorotateToLandscapeRight;
        case ScreenOrientation::AUTO_ROTATION:
            break;
    }
    return false;
}

void Screen::HoldDevice(ScreenOrientation value) {
    if (value == ScreenOrientation::AUTO_ROTATION) {
        Debug::LogError("[Screen] A device is held in one orientation; AUTO_ROTATION is refused.");
        return;
    }
    held = value;
    // Under a fixed orientation the hold is only recorded; it takes effect when AUTO_ROTATION is
    // next requested.
    if (requested == ScreenOrientation::AUTO_ROTATION) Rotate();
}

void Screen::Show(ScreenOrientation value) {
    // Asking again for the orientation already shown neither redraws nor raises the event.
    if (value == shown) return;
    shown = value;
    // The installed screen turns the picture: the device's screen is wider than tall in
    // landscape, so cameras, canvases, screenshots and the window follow.
    if (Services::Find<Screen>() == this) {
        DeviceInfo& device = Device();
        const bool landscape = value == ScreenOrientation::LANDSCAPE_LEFT ||
                               value == ScreenOrientation::LANDSCAPE_RIGHT;
        // Swaps only when the shape disagrees: 1080x1920 turned to LANDSCAPE_LEFT becomes
        // 1920x1080, and going on to LANDSCAPE_RIGHT leaves that size alone.
        if (landscape != (device.ScreenWidth > device.ScreenHeight))
            std::swap(device.ScreenWidth, device.ScreenHeight);
    }
    MarkRedraw();
    // Raised last, so handlers already read the new orientation and screen size.
    changed.Raise(value);
}

void Screen::Rotate() {
    if (AllowsAutorotation(held)) return Show(held);
    if (AllowsAutorotation(shown)) return;
    // With only the two landscape flags set and the device held and shown in PORTRAIT, both checks
    // above fail and this order picks LANDSCAPE_LEFT.
    for (ScreenOrientation candidate :
         {ScreenOrientation::PORTRAIT, ScreenOrientation::PORTRAIT_UPSIDE_DOWN,
          ScreenOrientation::LANDSCAPE_LEFT, ScreenOrientation::LANDSCAPE_RIGHT})
        if (AllowsAutorotation(candidate)) return Show(candidate);
}

const char* ToString(ScreenOrientation value) {
    switch (value) {
        case ScreenOrientation::PORTRAIT:
            return "PORTRAIT";
        case ScreenOrientation::PORTRAIT_UPSIDE_DOWN:
            return "PORTRAIT_UPSIDE_DOWN";
        case ScreenOrientation::LANDSCAPE_LEFT:
            return "LANDSCAPE_LEFT";
        case ScreenOrientation::LANDSCAPE_RIGHT:
            return "LANDSCAPE_RIGHT";
        case ScreenOrientation::AUTO_ROTATION:
            return "AUTO_ROTATION";
    }
    return "?";
}

}  // namespace engine
