// Checks of laid-out screens in screen pixels: where a label's lines land against the frame
// they sit in, and whether two elements cover each other.
#pragma once

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {
// Lets assertions print the rectangles they compare.
void PrintTo(const UiBox& box, std::ostream* out);
}  // namespace engine

namespace testing_support {

// The inner box lies wholly inside the outer one.
bool Inside(const engine::UiBox& inner, const engine::UiBox& outer);
// The two boxes share some area (touching edges share none).
bool Overlap(const engine::UiBox& a, const engine::UiBox& b);
// The box grown by that many pixels on every side (shrunk for a negative amount).
engine::UiBox Grow(const engine::UiBox& box, float by);
// Where the element's label draws its lines, in screen pixels.
engine::UiBox LinesOf(const engine::GameObject& label);
// The element's screen rectangle inside the gold frame of its picture (the pop-up panels'):
// the frame and the transparent room around it are measured on the picture's middle row and
// column.
engine::UiBox InsideFrameOf(const engine::GameObject& framed);

}  // namespace testing_support
