// The route screen's content: what its panel shows and the buttons' wiring.
#pragma once

#include "engine/core/GameObject.h"

namespace game {

// Fills the route screen's panel: the destination's picture, name and distance, the map and
// close buttons, and the screen's controller with its elements set.
void BuildRouteScreen(engine::GameObject& panel);

}  // namespace game
