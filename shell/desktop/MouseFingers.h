// The mouse as the phone's fingers. The left button is one finger. Pressed with Ctrl or Shift
// it is two fingers on opposite sides of the screen's centre, for the map's gestures: Ctrl
// pinches (the fingers keep the direction of the press and follow the mouse's distance from
// the centre), Shift twists (they keep the press's distance and follow the mouse around the
// centre), both together follow the mouse freely. The keys held at the press choose for the
// whole drag.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "shell/desktop/ScreenMapping.h"

namespace shell {

enum class FingerMode { ONE, PINCH, TWIST, FREE };

// The mode a press with these keys held starts.
FingerMode FingerModeFor(bool ctrl, bool shift);

class MouseFingers {
public:
    // Finger numbers fed to the game.
    static constexpr int FIRST = 0;
    static constexpr int SECOND = 1;
    // Two fingers never come closer than this many screen pixels (a thumb and a finger).
    static constexpr float MIN_SPREAD = 120.0f;

    // Feeds input, which must outlive this; mapping is read at every call.
    MouseFingers(engine::Input& input, const ScreenMapping& mapping);

    // The left button went down at a window pixel; a press beside the picture touches nothing.
    void Press(int x, int y, FingerMode mode);
    // The mouse moved; the fingers follow while the button is down.
    void Move(int x, int y);
    // The left button came up: every finger lifts.
    void Release(int x, int y);
    // The window lost the mouse or the keyboard: the fingers are taken away.
    void Cancel();
    bool Touching() const { return touching; }

private:
    struct Pair {
        glm::vec2 First;
        glm::vec2 Second;
    };
    Pair Fingers(glm::vec2 mouse) const;

    engine::Input& input;
    const ScreenMapping& mapping;
    bool touching = false;
    FingerMode mode = FingerMode::ONE;
    glm::vec2 pressOffset{0.0f};  // the press from the centre, for the two-finger modes
};

}  // namespace shell
