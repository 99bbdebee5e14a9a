/*
 * Gates clicks and picks the sprite that the button's state calls for.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

const std::shared_ptr<Sprite>& Button::StateSprite() const {
    // Static, because the returned reference must outlive the call.
    static const std::shared_ptr<Sprite> none;
    if (!Interactable()) return spriteState.DisabledSprite ? spriteState.DisabledSprite : none;
    if (IsPressed()) return spriteState.PressedSprite ? spriteState.PressedSprite : none;
    return none;
}

}  // namespace engine
