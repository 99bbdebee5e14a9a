// The inventory: one slot per character, showing its portrait once captured and a padlock
// until then; the chosen hero's own slot is left out.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/app/InventoryItem.h"
#include "game/common/Character.h"
#include "game/common/IController.h"

namespace game {

class InventoryScreenController : public IController<InventoryScreenController> {
public:
    // Seconds the locked-slot message stays.
    static constexpr float BLOCKED_MESSAGE_SECONDS = 8.0f;

    // Editor-set values.
    engine::Ref<engine::Image> ChosenCharacter;         // the chosen hero's portrait
    engine::Ref<engine::ScrollRect> ScrollRect;         // the slots, side by side
    std::shared_ptr<engine::Sprite> RavokImage;         // icon of the locked-slot message
    std::vector<engine::Ref<InventoryItem>> Character;  // every slot
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"ChosenCharacter", ChosenCharacter}, {"ScrollRect", ScrollRect}};
    }

    // Reads the chosen hero, shows its portrait and refreshes every slot.
    void StartInventory();
    // Shows each slot's portrait or padlock from its captured flag, and each slot's container
    // unless the slot holds the chosen hero.
    void VerifyCharacters();
    // Back to the menu.
    void BackButtonClick();
    // Moves the slots 20 % further right (to 0.2 from the left edge), up to the right edge.
    void Scroll();
    // Its mirror: moves the slots back by as much, to the left edge from 0.2 and below.
    void ScrollBack();
    // Tells the player that locked slots open by capturing their villains.
    void ShowMessageBlocked();
    // A tap on a slot: the locked-slot message when its character is not captured yet.
    void SlotClicked(const InventoryItem& slot);

    game::Character* CurrentCharacter() const { return currentCharacter.Get(); }

private:
    engine::Ref<game::Character> currentCharacter;
};

}  // namespace game
