// The villains' cages in the arena: one object per villain, kept in the persistent tree and
// shown by the capture scene for the villain being captured.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"

namespace game {

class CharacterArrestedController : public IController<CharacterArrestedController> {
public:
    // Editor-set value: one item per villain, on the object of its cage.
    std::vector<engine::Ref<CharacterScreenItem>> CharactersArrested;

    // Shows or hides the cage of the first villain with that ID and returns its object;
    // nullptr when no villain has it. Other cages are left alone.
    engine::GameObject* ShowOrHideByID(const std::string& ID, bool show);
    // The first item whose character has that ID, or nullptr.
    CharacterScreenItem* GetCharacterScreenItem(const std::string& ID) const;
};

}  // namespace game
