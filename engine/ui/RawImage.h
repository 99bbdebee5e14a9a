// A UI picture straight from a texture (a photo just taken, a downloaded banner), stretched
// over the element's rectangle and tinted by a colour; or, keeping its proportions, shown whole
// in the middle of the rectangle, what lies below showing beside it.
#pragma once

#include <memory>

#include "engine/core/Redraw.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value) {
        MarkRedraw();
        texture = std::move(value);
    }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) {
        MarkRedraw();
        preserveAspect = value;
    }

private:
    std::shared_ptr<Texture> texture;
    bool preserveAspect = false;
};

}  // namespace engine
