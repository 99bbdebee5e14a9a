// The base of every UI element that draws something (Image, RawImage, Text): a tint colour and
// whether it catches touches. A graphic that catches touches hides what lies under it from
// taps, as a panel over a menu does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/render/Color.h"

namespace engine {

class Graphic : public Behaviour {
public:
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) {
        MarkRedraw();
        color = value;
    }
    // True (the default) when taps on it stop here instead of reaching what lies below.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

protected:
    Graphic() = default;
    explicit Graphic(const Color& initial) : color(initial) {}

private:
    Color color;
    bool raycastTarget = true;
};

}  // namespace engine
