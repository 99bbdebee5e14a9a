#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    position = glm::clamp(value, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    position.x = std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    position.y = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
