/*
 * Moves ownership of root objects into and out of a scene, and keeps a build list that only grows,
 * so an index once returned stays valid.
 */
#include "engine/core/Scene.h"

#include <cassert>

namespace engine {

Scene::~Scene() { roots.clear(); }

GameObject& Scene::CreateObject(std::string objectName) {
    auto object = std::make_unique<GameObject>(std::move(objectName));
    GameObject& ref = *object;
    Adopt(std::move(object));
    return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& root) {
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == &root) {
            // Moved out before the erase, which would otherwise destroy the object.
            auto owned = std::move(*it);
            roots.erase(it);
            return owned;
        }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    // The scene pointer is set through the walk, so objects below the root learn their new scene
    // too.
    root->Walk(true, [this](const GameObject& go) {
        const_cast<GameObject&>(go).scene = this;
        return true;
    });
    roots.push_back(std::move(root));
}

int SceneRegistry::Add(std::string name, Builder builder) {
    entries.push_back({std::move(name), std::move(builder)});
    // The new entry is the last one: the first call returns 0, the third 2.
    return Count() - 1;
}

// With duplicate names the earliest entry wins.
int SceneRegistry::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (entries[i].name == name) return i;
    return -1;
}

const std::string& SceneRegistry::NameAt(int index) const {
    assert(index >= 0 && index < Count());
    return entries[index].name;
}

const SceneRegistry::Builder& SceneRegistry::BuilderAt(int index) const {
    assert(index >= 0 && index < Count());
    return entries[index].builder;
}

}  // namespace engine
