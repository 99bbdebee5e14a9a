// Where a UI element sits: a rectangle in reference-canvas units (see Canvas), its origin at
// the bottom-left corner of its parent element. An object without one covers its parent. The
// object's transform adds to it: its local x and y move the element (reference units) and its
// local scale grows or shrinks it about its centre, children included, so animations can slide
// and pop screens.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"

namespace engine {

class GameObject;

// A rectangle with its origin at the bottom-left corner (reference units or screen pixels).
struct UiBox {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    // True when the point lies inside or on the lower and left edges.
    bool Contains(glm::vec2 point) const {
        return point.x >= X && point.x < X + Width && point.y >= Y && point.y < Y + Height;
    }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // The overlap of two rectangles (zero-sized when they do not overlap).
    UiBox Intersect(const UiBox& other) const;
    bool operator==(const UiBox&) const = default;
};

class UiRect : public Component {
public:
    UiRect() = default;
    UiRect(float x, float y, float width, float height) : box{x, y, width, height} {}

    // Relative to the parent element's bottom-left corner, in reference units.
    const UiBox& Box() const { return box; }
    void SetBox(const UiBox& value) {
        MarkRedraw();
        box = value;
    }

private:
    UiBox box;
};

// The element's rectangle in reference units from its canvas's bottom-left corner. A canvas
// (and anything outside one) covers the whole reference canvas.
UiBox CanvasBoxOf(const GameObject& element);
// The element's rectangle in screen pixels, origin bottom-left; grown out to the screen's
// edges for an element marked ScreenFill.
UiBox ScreenRectOf(const GameObject& element);
// The part of the screen (pixels) where the element can show and be touched: the screen
// narrowed by the viewport of every scroll view above it.
UiBox ScreenClipOf(const GameObject& element);

}  // namespace engine
