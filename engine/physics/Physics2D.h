// Queries against the 2D colliders of the loaded scenes (the active scene, then the objects
// that survive loads).
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"

namespace engine {

class Physics2D {
public:
    // The first collider, in tree order, that is enabled on an active object and contains the
    // world point; nullptr when none does.
    static Collider2D* OverlapPoint(glm::vec2 world);
};

}  // namespace engine
