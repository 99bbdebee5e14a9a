// The registry of the villains' hunt map icons: one item per villain that can show up, each on
// that villain's icon. The icons live next to the characters for the whole run; the hunt only
// moves, shows and hides them.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/common/Character.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"

namespace game {

class ElementsToHuntController : public IController<ElementsToHuntController> {
public:
    // Editor-set value.
    std::vector<engine::Ref<CharacterScreenItem>> ElementsToHunt;

    // The character's map icon, or nullptr when it has none.
    engine::GameObject* GetByCharacter(const Character& character) const;
    // Hides every registered icon.
    void DisableAll();
};

}  // namespace game
