/*
 * Tests whether a world point lies in a 2D box or circle. The box takes the point into local
 * space, so rotation and scale need no further care, while the circle takes its centre into the
 * world and compares distances there.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool BoxCollider2D::ContainsPoint(glm::vec2 world) const {
    const Transform& t = GetTransform();
    // The point brought onto the object's own plane: z = 0 of its local space.
    glm::vec3 local = t.InverseTransformPoint({world, t.Position().z});
    // Folding the offset to positive values lets one comparison per axis cover both opposite
    // edges.
    glm::vec2 fromCentre = glm::abs(glm::vec2(local) - Offset);
    glm::vec2 half = glm::abs(Size) * 0.5f;
    return fromCentre.x <= half.x && fromCentre.y <= half.y;
}

bool CircleCollider2D::ContainsPoint(glm::vec2 world) const {
    const Transform& t = GetTransform();
    glm::vec2 centre(t.TransformPoint({Offset, 0.0f}));
    glm::vec3 scale = t.LossyScale();
    float radius = std::abs(Radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    return glm::distance(world, centre) <= radius;
}

}  // namespace engine
