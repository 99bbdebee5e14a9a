// 3D colliders: shapes on game objects that physics rays can strike. A collider counts while
// it is enabled on an active object; switching it off takes it out of every later ray.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class Collider;

// Where a ray struck a collider.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0;
    Ref<engine::Collider> Collider;
};

class Collider : public Behaviour {
public:
    // True when the ray meets the shape within maxDistance; fills the hit's point, normal and
    // distance (not its collider). A ray that starts inside the shape does not strike it.
    virtual bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

// A box of Size (in local units) around Center, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// A sphere of Radius around Center; its object's largest scale factor scales the radius.
class SphereCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
