/*
 * Keeps the ownership tree of objects and passes changes of effective active state on to the
 * current engine. Switching an object walks down its subtree, while attaching a behaviour under
 * active ancestors activates it directly. With no current engine, flags and ownership still change
 * but no behaviour is notified.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : Name(std::move(name)), transform(*this) {}

GameObject::~GameObject() {
    children.clear();
    components.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parent)
        if (!go->activeSelf) return false;
    return true;
}

bool GameObject::IsDestroyed() const {
    for (const GameObject* go = this; go; go = go->parent)
        if (go->destroyed) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Under an inactive parent only the flag is stored, because the effective state stays
    // inactive.
    bool parentActive = !parent || parent->ActiveInHierarchy();
    activeSelf = value;
    if (parentActive) HierarchyActiveChanged(value);
}

void GameObject::HierarchyActiveChanged(bool active) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    Ref<GameObject> self(this);
    for (size_t i = 0; i < components.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b) continue;
        if (active)
            engine->Activate(*b);
        else
            engine->Deactivate(*b, true);
    }
    // A child switched off itself is inactive either way, so its whole subtree is skipped.
    for (size_t i = 0; i < children.size() && self; ++i)
        if (children[i]->activeSelf) children[i]->HierarchyActiveChanged(active);
}

GameObject& GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->parent = this;
    child->scene = scene;
    GameObject& ref = *child;
    children.push_back(std::move(child));
    return ref;
}

// Searches depth first, so a match inside an earlier child wins over a later direct child. This
// object's own name is not tested.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& child : children) {
        if (child->Name == name) return child.get();
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set before activation, which can run code that uses it.
    component->owner = this;
    Component& ref = *component;
    components.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(&ref);
    Engine* engine = Engine::TryCurrent();
    if (b && engine && ActiveInHierarchy()) engine->Activate(*b);
}

}  // namespace engine
