// A UI picture: a sprite stretched over the element's rectangle and tinted by a colour, drawn
// partly when its fill amount is below 1. Without a sprite it is a plain rectangle of its
// colour.
#pragma once

#include <memory>

#include "engine/core/Redraw.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Which part a fill amount below 1 keeps: the left part, or the bottom part.
enum class FillMethod { HORIZONTAL, VERTICAL };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) {
        MarkRedraw();
        sprite = std::move(value);
    }
    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) {
        MarkRedraw();
        fillMethod = value;
    }

private:
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
};

}  // namespace engine
