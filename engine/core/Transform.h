// Position, rotation and scale of a game object relative to its parent, with the world pose
// derived through the parents. The hierarchy itself (parent, children) lives on GameObject.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/Redraw.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    GameObject& Owner() const { return owner; }

    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        if (p != localPosition) MarkRedraw();
        localPosition = p;
    }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        if (q != localRotation) MarkRedraw();
        localRotation = q;
    }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) {
        if (s != localScale) MarkRedraw();
        localScale = s;
    }
    // Euler angles in degrees (x, y, z), applied as z, then x, then y.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as the product of the scales up the chain (exact without skew).
    glm::vec3 LossyScale() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    // The parent's transform, or nullptr for a root.
    Transform* Parent() const;
    // Moves the object under a new parent (nullptr: a root of its scene); by default the
    // world pose is kept and the local one recomputed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    // Moves the object after its siblings, so that it is drawn over them and takes the taps
    // first; a root object stays where it is.
    void SetAsLastSibling();
    Transform& GetChild(size_t index) const;
    // The descendant at a "/"-separated path of child names, or nullptr.
    Transform* Find(std::string_view path) const;

private:
    GameObject& owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

}  // namespace engine
