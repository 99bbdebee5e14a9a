// The root of a tree of UI elements, drawn over the world in its sort order (higher on top).
// Layouts are written for a reference canvas of 1080 x 1920 units (1920 x 1080 while the
// screen is turned to landscape); on the device's screen it
// is scaled uniformly as far as it fits and centred, so every element stays visible and keeps
// its proportions on screens of other shapes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) {
        MarkRedraw();
        sortOrder = value;
    }

    // The reference canvas as the screen is turned: 1080 x 1920 units upright, 1920 x 1080 on
    // a landscape screen.
    static glm::vec2 ReferenceSize();
    // Screen pixels per reference unit on the device's screen.
    static float ScaleFactor();
    // Where the reference canvas's bottom-left corner lands on the screen, in pixels.
    static glm::vec2 ScreenOffset();
    // A rectangle in reference units as screen pixels.
    static UiBox ToScreen(const UiBox& reference);
    // A screen point in reference units.
    static glm::vec2 ToReference(glm::vec2 screen);

private:
    int sortOrder = 0;
};

}  // namespace engine
