// The hero choice: pages through the selectable heroes, one shown at a time with its name,
// and stores the one the player confirms.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"

namespace game {

class CharacterScreenController : public IController<CharacterScreenController> {
public:
    // Editor-set values: the selectable heroes in display order (at least one).
    std::vector<engine::Ref<CharacterScreenItem>> Characters;
    engine::Ref<engine::Text> CharacterNameInputField;  // the shown hero's name
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"CharacterNameInputField", CharacterNameInputField},
                {"Characters", !Characters.empty()}};
    }

    // Opens on the stored hero, or on the first one when none of them is stored.
    void LoadCharacters();
    // The next hero, wrapping from the last to the first.
    void NextCharacter();
    // The previous hero, wrapping from the first to the last.
    void PreviousCharacter();
    // Stores the shown hero as the player's choice and goes to the menu.
    void SelectCharacter();

    CharacterScreenItem* CurrentCharacter() const { return currentCharacter.Get(); }
    int CurrentCharacterIndex() const { return currentCharacterIndex; }

private:
    void ShowCharacter(int index);

    engine::Ref<CharacterScreenItem> currentCharacter;
    int currentCharacterIndex = -1;
    int lastCharacterIndex = -1;
};

}  // namespace game
