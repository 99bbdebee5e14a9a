// A UI button: click listeners, an interactable flag and the sprites it shows in its states.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {

// The sprites a button swaps in for its states; an empty one keeps the image's own sprite.
struct SpriteState {
    std::shared_ptr<Sprite> HighlightedSprite;
    std::shared_ptr<Sprite> PressedSprite;
    std::shared_ptr<Sprite> SelectedSprite;
    std::shared_ptr<Sprite> DisabledSprite;
};

class Button : public Behaviour {
public:
    // The click listeners; Subscribe returns the id Unsubscribe takes.
    Event<>& OnClick() { return onClick; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    const SpriteState& GetSpriteState() const { return spriteState; }
    void SetSpriteState(SpriteState value) { spriteState = std::move(value); }

    // Calls the click listeners when the button is active, enabled and interactable; returns
    // whether it did.
    bool Click();

private:
    Event<> onClick;
    SpriteState spriteState;
    bool interactable = true;
};

}  // namespace engine
