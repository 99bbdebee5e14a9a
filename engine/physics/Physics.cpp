/*
 * Finds the nearest collider along a ray by asking each enabled one in turn and narrowing the
 * allowed distance after every strike. The caller's hit is written only at the end, so a miss
 * leaves it untouched.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    float length = glm::length(ray.Direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 0) || !std::isfinite(length)) {
        Debug::LogError("[Physics] Raycast needs a direction of non-zero, finite length.");
        return false;
    }
    Ray unit{ray.Origin, ray.Direction / length};
    bool found = false;
    RaycastHit nearest;
    for (Collider* collider : Engine::Current().FindObjectsOfType<Collider>()) {
        if (!collider->Enabled() || collider->IsDestroyed()) continue;
        RaycastHit candidate;
        // After a strike at 4.5, a collider struck at 6 fails inside Intersect, so each success
        // can replace nearest without another comparison.
        float limit = found ? nearest.Distance : maxDistance;
        if (!collider->Intersect(unit, limit, candidate)) continue;
        candidate.Collider = collider;
        nearest = candidate;
        found = true;
    }
    if (found) hit = nearest;
    return found;
}

}  // namespace engine
