/*
 * Looks up a villain's map icon through the character's own reference and hides registered icons,
 * skipping dead references.
 */
#include "game/hunt/ElementsToHuntController.h"

namespace game {

engine::GameObject* ElementsToHuntController::GetByCharacter(const Character& character) const {
    return character.ElementToHunt.Get();
}

void ElementsToHuntController::DisableAll() {
    for (const auto& item : ElementsToHunt)
        if (CharacterScreenItem* alive = item.Get()) alive->Owner().SetActive(false);
}

}  // namespace game
