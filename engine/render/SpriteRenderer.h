// Draws a sprite in the 2D world at its object's transform, tinted by a colour.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) {
        MarkRedraw();
        sprite = std::move(value);
    }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) {
        MarkRedraw();
        color = value;
    }

private:
    std::shared_ptr<Sprite> sprite;
    Color color;
};

}  // namespace engine
