// A loaded scene: a name, its build index and the root objects it owns. Scenes are built by
// functions registered in the build list; loading one replaces every object not marked to
// survive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return name; }
    // Position in the build list; -1 for the scene of objects that survive loads.
    int BuildIndex() const { return buildIndex; }
    // Creates a root object of this scene.
    GameObject& CreateObject(std::string objectName);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }

private:
    friend class Engine;
    friend class Transform;
    std::unique_ptr<GameObject> Release(GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);

    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// The build list: scene names and the functions that build them, indexed in order of adding.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    // Adds a scene at the next build index and returns that index.
    int Add(std::string name, Builder builder);
    // The build index of a scene name, or -1.
    int IndexOf(const std::string& name) const;
    const std::string& NameAt(int index) const;
    const Builder& BuilderAt(int index) const;
    int Count() const { return static_cast<int>(entries.size()); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> entries;
};

// An asynchronous scene load; done once the new scene has replaced the old one.
class SceneLoadOperation {
public:
    bool IsDone() const { return done; }
    const std::string& SceneName() const { return sceneName; }

private:
    friend class Engine;
    std::string sceneName;
    int buildIndex = -1;
    bool done = false;
};

}  // namespace engine
