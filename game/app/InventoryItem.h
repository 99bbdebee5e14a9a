// One inventory slot: the character it holds and the two pictures it switches between, the
// padlock while the character is locked and the portrait once it has been captured. The slot
// sits in a container object that the inventory shows or hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/common/CharacterScreenItem.h"

namespace game {

class InventoryItem : public engine::Behaviour {
public:
    // Editor-set values.
    engine::Ref<game::CharacterScreenItem> CharacterScreenItem;
    engine::Ref<engine::Image> LockerImage;
    engine::Ref<engine::Image> CharacterImage;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"CharacterScreenItem", CharacterScreenItem},
                {"LockerImage", LockerImage},
                {"CharacterImage", CharacterImage}};
    }
};

}  // namespace game
