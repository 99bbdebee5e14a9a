#include "game/app/InventoryScreenController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"
#include "game/device/ChangeQuality.h"

namespace game {

void InventoryScreenController::StartInventory() {
    std::string chosen = engine::Settings().GetString(CharacterState::CHOOSEN_CHARACTER);
    currentCharacter = GameController::Instance->GetCharacter(chosen);
    if (!currentCharacter)
        engine::Debug::LogError("[Inventory] The stored hero '" + chosen +
                                "' is not a registered character; every slot is shown.");
    else if (ChosenCharacter)
        ChosenCharacter->SetSprite(ChangeQuality::GetSprite(currentCharacter->SpriteRounded));
    VerifyCharacters();
}

void InventoryScreenController::VerifyCharacters() {
    engine::Debug::Log("VerifyCharacters");
    for (const auto& entry : Character) {
        InventoryItem* slot = entry.Get();
        if (!slot || !slot->CharacterScreenItem || !slot->CharacterScreenItem->Character) continue;
        game::Character& character = *slot->CharacterScreenItem->Character;
        bool captured = character.IsCaptured();
        if (slot->CharacterImage) slot->CharacterImage->SetEnabled(captured);
        if (slot->LockerImage) slot->LockerImage->SetEnabled(!captured);
        engine::GameObject* container = slot->Owner().Parent();
        engine::Debug::Log("currentCharactersInventory[i].transform.parent = " +
                           (container ? container->Name : std::string()) +
                           ": isCaptured: " + (captured ? "True" : "False"));
        if (!container) continue;
        bool isChosenHero = currentCharacter && character.ID == currentCharacter->ID;
        container->SetActive(!isChosenHero);
    }
}

void InventoryScreenController::BackButtonClick() {
    GameController::Instance->ChangeState(GameStateEnum::MENU);
}

}  // namespace game
