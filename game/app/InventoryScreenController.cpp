/*
 * Fills the inventory from the stored hero ID and the captured flag of each character.
 * StartInventory looks the hero up first, because VerifyCharacters compares each slot with it to
 * decide which container to hide. The scroll methods work on the normalized position, where 0 is
 * the left edge and 1 the right. Taps on locked slots end in a message from the shared message
 * manager.
 */
#include "game/app/InventoryScreenController.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/common/StoredKeys.h"
#include "game/device/ChangeQuality.h"

namespace game {

void InventoryScreenController::StartInventory() {
    std::string chosen = StoredKeys::CHOOSEN_CHARACTER.Read();
    // An ID that is not registered gives null, which VerifyCharacters takes as having no slot to
    // hide.
    currentCharacter = GameController::Instance->GetCharacter(chosen);
    if (!currentCharacter)
        engine::Debug::LogError("[Inventory] The stored hero '" + chosen +
                                "' is not a registered character; every slot is shown.");
    else if (ChosenCharacter)
        ChosenCharacter->SetSprite(ChangeQuality::GetSprite(currentCharacter->SpriteRounded));
    VerifyCharacters();
}

// Can be run again at any time to pick up new captures, since it sets both pictures and the
// container afresh. A slot without a character is skipped and keeps its present look.
void InventoryScreenController::VerifyCharacters() {
    engine::Debug::Log("VerifyCharacters");
    for (const auto& entry : Character) {
        InventoryItem* slot = entry.Get();
        if (!slot || !slot->CharacterScreenItem || !slot->CharacterScreenItem->Character) continue;
        game::Character& character = *slot->CharacterScreenItem->Character;
        bool captured = character.IsCaptured();
        if (slot->CharacterImage) slot->CharacterImage->SetEnabled(captured);
        if (slot->LockerImage) slot->LockerImage->SetEnabled(!captured);
        // The parent is switched, not the slot itself, so that whatever else the container holds
        // disappears too.
        engine::GameObject* container = slot->Owner().Parent();
        engine::Debug::Log("currentCharactersInventory[i].transform.parent = " +
                           (container ? container->Name : std::string()) +
                           ": isCaptured: " + (captured ? "True" : "False"));
        if (!container) continue;
        // Compares IDs and not addresses, because a slot may refer to another Character object
        // than the registered one.
        bool isChosenHero = currentCharacter && character.ID == currentCharacter->ID;
        container->SetActive(!isChosenHero);
    }
}

void InventoryScreenController::BackButtonClick() {
    GameController::Instance->ChangeState(GameStateEnum::MENU);
}

void InventoryScreenController::Scroll() {
    if (!ScrollRect) {
        engine::Debug::LogError("[Inventory] No scroll view is set for the slots.");
        return;
    }
    float x = ScrollRect->HorizontalNormalizedPosition();
    std::ostringstream line;
    line << "Scroll " << x;
    engine::Debug::Log(line.str());
    // Growing by a factor cannot leave 0, so positions below 0.1 jump to 0.2. From there 0.5
    // becomes 0.6, and 0.9 would become 1.08 and is held at 1.
    float next = x < 0.1f ? 0.2f : x * 1.2f;
    ScrollRect->SetNormalizedPosition({std::clamp(next, 0.0f, 1.0f), 0.0f});
}

void InventoryScreenController::ScrollBack() {
    if (!ScrollRect) {
        engine::Debug::LogError("[Inventory] No scroll view is set for the slots.");
        return;
    }
    const float x = ScrollRect->HorizontalNormalizedPosition();
    // Dividing alone would approach the left edge without arriving, so 0.2 and below go straight
    // to 0. Above that, 0.6 returns to 0.5, undoing one step of Scroll.
    const float next = x <= 0.2f ? 0.0f : x / 1.2f;
    ScrollRect->SetNormalizedPosition({std::clamp(next, 0.0f, 1.0f), 0.0f});
}

void InventoryScreenController::ShowMessageBlocked() {
    MessageManager* messages = MessageManager::Instance.Get();
    if (!messages) {
        engine::Debug::LogError("[Inventory] No message manager to tell that the slot is locked.");
        return;
    }
    messages->ShowMessageSuccess(RavokImage, PlayerTexts::LOCKED_SLOT.Title,
                                 PlayerTexts::LOCKED_SLOT.Body, BLOCKED_MESSAGE_SECONDS, 0);
}

// Captured characters and slots without a character give no response.
void InventoryScreenController::SlotClicked(const InventoryItem& slot) {
    const CharacterScreenItem* item = slot.CharacterScreenItem.Get();
    if (item && item->Character && !item->Character->IsCaptured()) ShowMessageBlocked();
}

}  // namespace game
