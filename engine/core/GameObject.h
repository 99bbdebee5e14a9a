// A named node of the scene tree: tag, layer, active flag, transform, components and the
// children it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    bool ActiveSelf() const { return activeSelf; }
    // Active when it and all its parents are.
    bool ActiveInHierarchy() const;
    // Activation wakes and enables its behaviours; deactivation disables them and stops
    // their frame tasks.
    void SetActive(bool value);
    bool IsDestroyed() const;

    // Creates a child object; it takes part in the frame as soon as it is active.
    GameObject& AddChild(std::string name);
    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    // The child with that name, searched below this object at any depth, or nullptr.
    GameObject* FindDescendant(std::string_view name) const;
    Scene* GetScene() const { return scene; }

    // Adds a component; a behaviour on an active object gets Awake and OnEnable at once
    // (after the scene or prefab being built is complete, when one is).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // First component of type T on this object or a descendant, in tree order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Walk(includeInactive, [&](const GameObject& go) {
            for (auto* t : go.GetComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parent)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Visits this object and its descendants in tree order (pre-order) while the visitor
    // returns true; inactive subtrees are skipped unless includeInactive.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeSelf) return true;
        if (!visit(*this)) return false;
        for (auto& child : children)
            if (!child->Walk(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void HierarchyActiveChanged(bool active);

    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    bool activeSelf = true;
    bool destroyed = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
