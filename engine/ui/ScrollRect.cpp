/*
 * Keeps each scroll coordinate in [0, 1]; ScrollOffset in UiRect.cpp multiplies it by the
 * content's overhang, so the content cannot slide past its edges.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Redraw.h"

namespace engine {

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    MarkRedraw();
    position = glm::clamp(value, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    MarkRedraw();
    position.x = std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    MarkRedraw();
    position.y = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
