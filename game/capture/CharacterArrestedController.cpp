/*
 * Finds a cage by its character's ID, in list order, and switches its object on or off. Empty
 * entries and items without a character are passed over, and an unknown ID changes nothing.
 */
#include "game/capture/CharacterArrestedController.h"

namespace game {

engine::GameObject* CharacterArrestedController::ShowOrHideByID(const std::string& ID, bool show) {
    CharacterScreenItem* item = GetCharacterScreenItem(ID);
    if (!item) return nullptr;
    item->Owner().SetActive(show);
    return &item->Owner();
}

CharacterScreenItem* CharacterArrestedController::GetCharacterScreenItem(
    const std::string& ID) const {
    for (const auto& entry : CharactersArrested) {
        CharacterScreenItem* item = entry.Get();
        if (item && item->Character && item->Character->ID == ID) return item;
    }
    return nullptr;
}

}  // namespace game
