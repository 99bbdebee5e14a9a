// A UI picture: a sprite tinted by a colour, drawn partly when its fill amount is below 1.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Behaviour {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float value);

private:
    std::shared_ptr<Sprite> sprite;
    Color color;
    float fillAmount = 1;
};

}  // namespace engine
