// An object that displays one character: a hero-choice page, an inventory slot, a villain's
// cage or a hero's arms in the arena.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/Character.h"

namespace game {

class CharacterScreenItem : public engine::Behaviour {
public:
    // Editor-set value: the character displayed.
    engine::Ref<game::Character> Character;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Character", Character}};
    }
};

}  // namespace game
