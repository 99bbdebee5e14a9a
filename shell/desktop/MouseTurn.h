// The mouse as the phone's turn: dragging with the right button turns the phone as a player
// aims it, so the AR scenes can be played in the window. Moving right turns it right, moving
// up tilts it up, as the view follows the hand of someone looking through the phone.
#pragma once

#include "engine/platform/Gyroscope.h"

namespace shell {

class MouseTurn {
public:
    // Degrees the phone turns for each window pixel the mouse moves.
    static constexpr float DEGREES_PER_PIXEL = 0.25f;

    // Turns gyroscope, which must outlive this.
    explicit MouseTurn(engine::Gyroscope& gyroscope) : gyroscope(gyroscope) {}

    // The right button went down at a window pixel (y grows downwards).
    void Press(int x, int y);
    // The mouse moved; the phone turns by the move while the button is down.
    void Move(int x, int y);
    // The right button came up, or the window lost the mouse.
    void Release() { turning = false; }
    bool Turning() const { return turning; }

private:
    engine::Gyroscope& gyroscope;
    bool turning = false;
    int lastX = 0;
    int lastY = 0;
};

}  // namespace shell
