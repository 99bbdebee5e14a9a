// One character the photo mode's selector can show: its visual item and the side of the
// screen it stands on in screen mode.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/CharacterScreenItem.h"

namespace game {

class PhotoCharacter : public engine::Behaviour {
public:
    // Editor-set values.
    engine::Ref<CharacterScreenItem> Character;
    // Sign of the horizontal offset in screen mode: 1 or -1 puts it on one side or the other.
    float Side = 1.0f;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Character", Character}};
    }
};

}  // namespace game
