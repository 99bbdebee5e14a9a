/*
 * Links a button's click event to a one-shot sound, using the button set in the editor or else the
 * one on its own object.
 */
#include "game/common/ButtonClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void ButtonClickSound::Start() {
    if (!Button) Button = GetComponent<engine::Button>();
    if (!Button) {
        engine::Debug::LogError("[ButtonClickSound] '" + Owner().Name +
                                "' has no button to play a click for; put one on the object.");
        return;
    }
    // Holds a Ref, not a bare this, so a click after the component is gone plays nothing.
    Button->OnClick().Subscribe([self = engine::Ref<ButtonClickSound>(this)] {
        if (self) self->PlayClick();
    });
}

void ButtonClickSound::PlayClick() {
    if (ClickSound) ClickSound->PlayOneShot(ClickSound->Clip());
}

}  // namespace game
