/*
 * Stores position, rotation and scale relative to the parent and works out world values by
 * climbing the parent chain on each call, with no cache. World setters convert into the parent's
 * space and then use the local setters. The tree itself belongs to the game objects: a parent's
 * child list or a scene's root list owns each one, and reparenting moves that owning pointer.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. ToEuler depends on this order.
    return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (y * x * z order).
    glm::mat3 m = glm::mat3_cast(q);
    // In this order m[2][1] equals -sin(x). The clamp stops rounding from pushing asin out of its
    // range and yielding NaN.
    float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    // Beyond about 89.2 degrees of x, y and z turn about nearly the same axis and cannot be told
    // apart. The other branch sets z to 0 and lets y carry the whole turn: (90, 50, 20) reads back
    // as about (90, 30, 0).
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // asin and atan2 can give negative angles; -90 is reported as 270.
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360.0f;
    return d;
}

}  // namespace

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Scale applies first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    // The local position is already a point in the parent's space, so the parent's matrix alone
    // converts it.
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    SetLocalPosition(p ? glm::vec3(p->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    // Multiplies axis by axis and ignores rotation: a parent of (2, 1, 1) and a local (3, 1, 1)
    // give (6, 1, 1) however the child is turned.
    return p ? p->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

Transform* Transform::Parent() const { return owner.parent ? &owner.parent->transform : nullptr; }

size_t Transform::ChildCount() const { return owner.children.size(); }

void Transform::SetAsLastSibling() {
    if (!owner.parent) return;
    auto& siblings = owner.parent->children;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& child) { return child.get() == &owner; });
    // Shifts the later siblings forward without releasing ownership: moving A in [A, B, C] gives
    // [B, C, A].
    if (self != siblings.end()) std::rotate(self, self + 1, siblings.end());
}

Transform& Transform::GetChild(size_t index) const { return owner.children.at(index)->transform; }

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &owner;
    // Each pass consumes one name: "a/b" finds child a, then b below it. Among equal names the
    // first child wins, and an empty path returns this transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->children)
            if (child->Name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &const_cast<GameObject*>(current)->transform;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    MarkRedraw();
    GameObject* target = newParent ? &newParent->owner : nullptr;
    if (target == owner.parent) return;
    // The climb starts at the target itself, so an object cannot become its own parent either.
    for (GameObject* p = target; p; p = p->parent)
        if (p == &owner) return;  // cannot become a child of its own descendant

    // World values must be read before the move, while the old parent chain still defines them.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    bool wasActive = owner.ActiveInHierarchy();

    // Holds the object, and this transform with it, alive between leaving one list and joining
    // another.
    std::unique_ptr<GameObject> self;
    if (owner.parent) {
        auto& siblings = owner.parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == &owner) {
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else if (owner.scene) {
        self = owner.scene->Release(owner);
    }
    if (!self) return;

    owner.parent = target;
    if (target) {
        Scene* scene = target->scene;
        self->Walk(true, [scene](const GameObject& go) {
            const_cast<GameObject&>(go).scene = scene;
            return true;
        });
        target->children.push_back(std::move(self));
    } else if (Scene* scene = owner.scene) {
        scene->Adopt(std::move(self));
    }

    if (worldPositionStays) {
        // Runs after relinking, because the world setters convert through the new parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = target ? target->transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        localScale = worldScale / parentScale;
    }
    bool isActive = owner.ActiveInHierarchy();
    // Reported only if the effective state flipped, as when an active object moves under an
    // inactive parent.
    if (wasActive != isActive) owner.HierarchyActiveChanged(isActive);
}

}  // namespace engine
