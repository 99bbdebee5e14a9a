// A template of objects made while the game runs (a projectile, an impact effect): a name and
// the content function that fills in a new object's components and children.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace game {

struct ObjectTemplate {
    std::string Name;
    std::function<void(engine::GameObject&)> Build;

    // True when content has given it something to build.
    explicit operator bool() const { return static_cast<bool>(Build); }
    // Makes a copy as a new child of parent at local position and rotation zero; its
    // behaviours wake once it is complete. nullptr for an empty template.
    engine::GameObject* Instantiate(engine::GameObject& parent) const;
};

}  // namespace game
