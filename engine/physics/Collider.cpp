/*
 * Solves where a ray first enters a box or a sphere. Both tests find the entry point, turn down
 * one that lies behind the start or beyond maxDistance, and write hit only on success, leaving its
 * Collider field to the caller. The box measures its distance between world points and the sphere
 * along a normalised direction, so the results can be compared.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& transform = GetTransform();
    // In the box's own space the box is axis-aligned; distances are measured back in the world.
    glm::mat4 toLocal = transform.WorldToLocalMatrix();
    glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f));
    glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
    glm::vec3 half = glm::abs(Size) * 0.5f;
    glm::vec3 low = Center - half;
    glm::vec3 high = Center + half;

    // The ray is inside the box from the latest entry to the earliest exit over the three axes.
    // For a unit box at the origin and a ray from (0, 0, -5) along +z, z gives enter 4.5 and leave
    // 5.5.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by nearly zero, so it only has to
        // start between them.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float a = (low[axis] - origin[axis]) / direction[axis];
        float b = (high[axis] - origin[axis]) / direction[axis];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            enterAxis = axis;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    // A start inside the box (or a box behind the start) is no strike.
    if (enterAxis < 0 || enter < 0) return false;

    glm::vec3 localPoint = origin + direction * enter;
    glm::vec3 point = transform.TransformPoint(localPoint);
    float distance = glm::length(point - ray.Origin);
    if (distance > maxDistance) return false;
    glm::vec3 localNormal(0.0f);
    // The struck face looks against the ray: moving towards +z enters through the -z face.
    localNormal[enterAxis] = direction[enterAxis] > 0 ? -1.0f : 1.0f;
    // The transposed world-to-local matrix keeps the normal perpendicular to the face under uneven
    // scale.
    glm::mat3 normalMatrix = glm::transpose(glm::mat3(toLocal));
    hit.Point = point;
    hit.Normal = glm::normalize(normalMatrix * localNormal);
    hit.Distance = distance;
    return true;
}

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& transform = GetTransform();
    glm::vec3 centre = transform.TransformPoint(Center);
    glm::vec3 scale = glm::abs(transform.LossyScale());
    float radius = std::abs(Radius) * std::max({scale.x, scale.y, scale.z});
    glm::vec3 direction = glm::normalize(ray.Direction);

    glm::vec3 toCentre = centre - ray.Origin;
    float along = glm::dot(toCentre, direction);
    // Squared distance from the centre to the ray's line. With radius 0.5, a centre 5 ahead and
    // 0.3 aside gives 0.09, a half chord of 0.4 and a strike at 4.6.
    float apart = glm::dot(toCentre, toCentre) - along * along;
    float radius2 = radius * radius;
    if (apart > radius2) return false;
    float halfChord = std::sqrt(radius2 - apart);
    float distance = along - halfChord;
    if (distance < 0 || distance > maxDistance) return false;
    hit.Point = ray.Origin + direction * distance;
    // A sphere of radius zero has no outward direction to divide out, so its normal faces back
    // along the ray.
    hit.Normal = radius > 0 ? (hit.Point - centre) / radius : -direction;
    hit.Distance = distance;
    return true;
}

}  // namespace engine
