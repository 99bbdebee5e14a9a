// The route screen's content: what its panel shows and the buttons' wiring.
#pragma once

#include "content/MainScreens.h"
#include "engine/anim/Animator.h"

namespace game {

// Fills the route screen: the screen's controller on its root, and in its panel the
// destination's picture, name and distance, a walk hint and the map and close buttons.
// Returns the screen's animator, for the screen manager.
engine::Animator& BuildRouteScreen(const Screen& screen);

}  // namespace game
