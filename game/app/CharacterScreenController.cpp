/*
 * Keeps one hero item visible out of a list and turns the visible one into a stored ID.
 * LoadCharacters comes first: it hides the items and chooses where to open. The paging methods
 * work out a wrapped index and pass it to ShowCharacter, which sets the current item that
 * SelectCharacter later reads.
 */
#include "game/app/CharacterScreenController.h"

#include "engine/core/Log.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"
#include "game/common/StoredKeys.h"

namespace game {

void CharacterScreenController::LoadCharacters() {
    engine::Debug::Log("LoadCharacters");
    for (const auto& item : Characters)
        if (item) item->Owner().SetActive(false);
    // The choice opens on the hero the player has now; on the first one when none is stored
    // (or the stored one is not selectable).
    const std::string chosen = StoredKeys::CHOOSEN_CHARACTER.Read();
    int start = 0;
    for (int i = 0; i < static_cast<int>(Characters.size()); ++i)
        if (Characters[i] && Characters[i]->Character && Characters[i]->Character->ID == chosen) {
            start = i;
            break;
        }
    // Forgets the index of an earlier visit, so ShowCharacter has no previous hero to hide on
    // opening.
    currentCharacterIndex = -1;
    if (!Characters.empty()) ShowCharacter(start);
}

void CharacterScreenController::NextCharacter() {
    int count = static_cast<int>(Characters.size());
    if (count == 0) return;
    // With three heroes, index 2 gives 3 >= 3 and wraps to 0.
    ShowCharacter(currentCharacterIndex + 1 >= count ? 0 : currentCharacterIndex + 1);
}

void CharacterScreenController::PreviousCharacter() {
    int count = static_cast<int>(Characters.size());
    if (count == 0) return;
    // With three heroes, index 0 gives -1 and wraps to 2.
    ShowCharacter(currentCharacterIndex - 1 < 0 ? count - 1 : currentCharacterIndex - 1);
}

// The index must lie within Characters; the callers rule out an empty list. An unset entry shows
// nothing, and SelectCharacter then refuses to store a choice.
void CharacterScreenController::ShowCharacter(int index) {
    lastCharacterIndex = currentCharacterIndex;
    currentCharacterIndex = index;
    currentCharacter = Characters[index];
    // Hiding before showing keeps a lone hero visible.
    if (lastCharacterIndex >= 0 && Characters[lastCharacterIndex])
        Characters[lastCharacterIndex]->Owner().SetActive(false);
    if (CharacterScreenItem* item = currentCharacter.Get()) {
        if (CharacterNameInputField && item->Character)
            CharacterNameInputField->SetText(item->Character->Name);
        item->Owner().SetActive(true);
    }
}

void CharacterScreenController::SelectCharacter() {
    CharacterScreenItem* item = currentCharacter.Get();
    if (!item || !item->Character) {
        engine::Debug::LogError("[CharacterScreen] No hero is shown; LoadCharacters first.");
        return;
    }
    // Written before the menu is requested, because the menu reads this key for its portrait.
    StoredKeys::CHOOSEN_CHARACTER.Write(item->Character->ID);
    GameController::Instance->ChangeState(GameStateEnum::MENU);
}

}  // namespace game
