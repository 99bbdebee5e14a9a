#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/DeviceInfo.h"

namespace engine {

float Canvas::ScaleFactor() {
    const DeviceInfo& device = Device();
    return std::min(static_cast<float>(device.ScreenWidth) / REFERENCE_WIDTH,
                    static_cast<float>(device.ScreenHeight) / REFERENCE_HEIGHT);
}

glm::vec2 Canvas::ScreenOffset() {
    const DeviceInfo& device = Device();
    const float scale = ScaleFactor();
    return {(static_cast<float>(device.ScreenWidth) - REFERENCE_WIDTH * scale) * 0.5f,
            (static_cast<float>(device.ScreenHeight) - REFERENCE_HEIGHT * scale) * 0.5f};
}

UiBox Canvas::ToScreen(const UiBox& reference) {
    const float scale = ScaleFactor();
    const glm::vec2 offset = ScreenOffset();
    return {offset.x + reference.X * scale, offset.y + reference.Y * scale, reference.Width * scale,
            reference.Height * scale};
}

glm::vec2 Canvas::ToReference(glm::vec2 screen) {
    return (screen - ScreenOffset()) / ScaleFactor();
}

}  // namespace engine
