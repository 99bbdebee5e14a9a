// The phone's screen orientation as the game asks for it: a fixed orientation or automatic
// rotation within the orientations the game allows. The simulated screen records what the
// game asked and which way it shows, following the way the player holds the device; the
// installed one turns the device's screen (wider than tall in landscape). Shells
// install one with Services::Set<Screen>(...); the game reaches it through Screen::Current().
#pragma once

#include "engine/core/Event.h"

namespace engine {

enum class ScreenOrientation {
    PORTRAIT,
    PORTRAIT_UPSIDE_DOWN,
    LANDSCAPE_LEFT,
    LANDSCAPE_RIGHT,
    AUTO_ROTATION
};

class Screen {
public:
    // The installed screen; when none is installed, a simulated one held upright is installed.
    static Screen& Current();

    // What the game asked for last: one orientation, or AUTO_ROTATION (portrait at first).
    ScreenOrientation Orientation() const { return requested; }
    // Fixes the screen in that orientation, or lets it rotate (AUTO_ROTATION) among the allowed
    // ones, following the device.
    void SetOrientation(ScreenOrientation value);
    // The way the picture shows now; never AUTO_ROTATION.
    ScreenOrientation ShownOrientation() const { return shown; }

    // Which orientations automatic rotation may take (all allowed at first); read whenever the
    // screen rotates, so set them before asking for AUTO_ROTATION.
    bool AutorotateToPortrait = true;
    bool AutorotateToPortraitUpsideDown = true;
    bool AutorotateToLandscapeLeft = true;
    bool AutorotateToLandscapeRight = true;
    // True when automatic rotation may take that orientation (false for AUTO_ROTATION).
    bool AllowsAutorotation(ScreenOrientation value) const;

    // Simulation: the player turns the device to that orientation (not AUTO_ROTATION, which is
    // refused with an error line). Under automatic rotation the picture follows when allowed.
    void HoldDevice(ScreenOrientation value);
    ScreenOrientation DeviceOrientation() const { return held; }

    // Raised with the new shown orientation whenever it changes.
    Event<ScreenOrientation>& OrientationChanged() { return changed; }

private:
    void Show(ScreenOrientation value);
    // Under automatic rotation: the held orientation when allowed, else the shown one when
    // allowed, else the first allowed one; unchanged when none is allowed.
    void Rotate();

    ScreenOrientation requested = ScreenOrientation::PORTRAIT;
    ScreenOrientation shown = ScreenOrientation::PORTRAIT;
    ScreenOrientation held = ScreenOrientation::PORTRAIT;
    Event<ScreenOrientation> changed;
};

// The orientation's own name ("PORTRAIT", "LANDSCAPE_LEFT", ...).
const char* ToString(ScreenOrientation value);

}  // namespace engine
