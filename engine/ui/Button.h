// A UI button: click listeners, an interactable flag and the sprites it shows in its states.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Redraw.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The sprites a button swaps in for its states; an empty one keeps the image's own sprite.
// Phones have no hover, so the highlighted and selected sprites are kept for the art sets
// but never shown.
struct SpriteState {
    std::shared_ptr<Sprite> HighlightedSprite;
    std::shared_ptr<Sprite> PressedSprite;
    std::shared_ptr<Sprite> SelectedSprite;
    std::shared_ptr<Sprite> DisabledSprite;
};

class Button : public Selectable {
public:
    // The click listeners; Subscribe returns the id Unsubscribe takes.
    Event<>& OnClick() { return onClick; }
    const SpriteState& GetSpriteState() const { return spriteState; }
    void SetSpriteState(SpriteState value) {
        MarkRedraw();
        spriteState = std::move(value);
    }

    // Calls the click listeners when the button is active, enabled and interactable; returns
    // whether it did.
    bool Click();
    // The sprite to draw over the image's own one in the button's current state, or nullptr
    // to keep the image's sprite.
    const std::shared_ptr<Sprite>& StateSprite() const;

    void OnTap() override { Click(); }

private:
    Event<> onClick;
    SpriteState spriteState;
};

}  // namespace engine
