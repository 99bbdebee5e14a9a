// Shapes on the 2D plane (x, y; z is ignored) that point tests find: the base class with the
// switch that takes a collider out of the tests, and the box and circle shapes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Collider2D : public Behaviour {
public:
    // Centre of the shape in the object's local space.
    glm::vec2 Offset{0.0f};

    // True when the world point lies inside the shape (edges included), as the object's
    // transform places it.
    virtual bool ContainsPoint(glm::vec2 world) const = 0;
};

// An axis-aligned rectangle of the object's local space, turned and scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    // Width and height in local units.
    glm::vec2 Size{1.0f};

    bool ContainsPoint(glm::vec2 world) const override;
};

// A circle whose radius grows with the larger of the object's x and y world scales.
class CircleCollider2D : public Collider2D {
public:
    // Radius in local units.
    float Radius = 0.5f;

    bool ContainsPoint(glm::vec2 world) const override;
};

}  // namespace engine
