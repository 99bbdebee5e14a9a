// The main scene's object of the event server's controllers: the REST client, the event codes
// and the device allow-list.
#pragma once

#include "engine/core/Scene.h"

namespace game {

void BuildAccountControllers(engine::Scene& scene);

}  // namespace game
