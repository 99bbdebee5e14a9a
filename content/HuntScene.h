// The hunt map scene: the map seen from above, the player with the GPS accuracy circle, the
// grass, the hunt's controllers and its controls.
#pragma once

#include "engine/core/Scene.h"

namespace game {

void BuildHuntScene(engine::Scene& scene);

}  // namespace game
