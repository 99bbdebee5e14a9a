/*
 * Creates the named child and fills it within one deferred build, so its behaviours do not wake
 * half-built.
 */
#include "game/common/ObjectTemplate.h"

#include "engine/core/Engine.h"

namespace game {

engine::GameObject* ObjectTemplate::Instantiate(engine::GameObject& parent) const {
    if (!Build) return nullptr;
    engine::GameObject* made = nullptr;
    engine::Engine::Current().BuildDeferred([&] {
        made = &parent.AddChild(Name);
        Build(*made);
    });
    return made;
}

}  // namespace game
