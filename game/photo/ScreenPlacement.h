// Where screen mode puts a photo character: laid out by the screen's proportions so that it
// stands at the bottom of the picture, larger and farther aside on wide screens.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct ScreenPlacement {
    float Scale;   // uniform local scale of the character's parent
    float Offset;  // subtracted from the screen corner's x before the side is applied
};

// The placement for a screen of height over width r: scale 3 and offset 0.5 up to r 1.3, scale
// 2.5 and offset 0 from r 2.17, linear in between.
ScreenPlacement PlacementForAspect(float heightOverWidth);

}  // namespace game
