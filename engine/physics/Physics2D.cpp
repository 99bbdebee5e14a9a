/*
 * Finds the collider under a point by walking the active objects and stopping at the first match,
 * so tree order, not depth or size, decides between overlapping shapes.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"

namespace engine {

Collider2D* Physics2D::OverlapPoint(glm::vec2 world) {
    Collider2D* hit = nullptr;
    Engine::Current().ForEachObject(false, [&](GameObject& object) {
        if (object.IsDestroyed()) return true;
        for (Collider2D* collider : object.GetComponents<Collider2D>())
            if (collider->Enabled() && !collider->IsDestroyed() && collider->ContainsPoint(world)) {
                hit = collider;
                // Returning false ends the walk; true goes on to the next object.
                return false;
            }
        return true;
    });
    return hit;
}

}  // namespace engine
