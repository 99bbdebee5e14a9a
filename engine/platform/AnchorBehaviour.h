// An AR kit anchor: content below it is shown by the kit once the anchor has been placed in
// the world (a plane finder places its anchor stage on the floor).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class AnchorBehaviour : public Behaviour {
public:
    // Moves the anchor's object to the scene root at that world point, level, and switches on
    // every sprite renderer below it (inactive objects included).
    void Place(const glm::vec3& world);
    bool IsPlaced() const { return placed; }

private:
    bool placed = false;
};

}  // namespace engine
