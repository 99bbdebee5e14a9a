// One finger's tap test shared by the photo mode's gestures: a touch is a candidate tap from
// its beginning until one frame moves it more than TAP_THRESHOLD pixels.
#pragma once

#include "engine/input/Input.h"

namespace game {

// Largest movement of one frame, in pixels, that still counts as part of a tap.
inline constexpr float TAP_THRESHOLD = 5.0f;

// Follows the touch of this frame; true when it ended this frame as a tap that neither began
// nor ended on a UI control or pop-up. touchMoved is the caller's flag (true: no candidate tap).
bool FollowTap(const engine::Touch& touch, bool& touchMoved);

}  // namespace game
