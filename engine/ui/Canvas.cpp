/*
 * Works out one uniform scale and a centring offset from the device's screen size at every call
 * and keeps neither, so a turned screen counts from the next call. ToScreen scales and then
 * shifts; ToReference undoes the two in reverse order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/DeviceInfo.h"

namespace engine {

glm::vec2 Canvas::ReferenceSize() {
    const DeviceInfo& device = Device();
    if (device.ScreenWidth > device.ScreenHeight) return {REFERENCE_HEIGHT, REFERENCE_WIDTH};
    return {REFERENCE_WIDTH, REFERENCE_HEIGHT};
}

float Canvas::ScaleFactor() {
    const DeviceInfo& device = Device();
    const glm::vec2 reference = ReferenceSize();
    // The smaller ratio fits both sides: a 1080 x 2400 screen gives 1 and 1.25, so the scale is 1
    // and ScreenOffset is (0, 240).
    return std::min(static_cast<float>(device.ScreenWidth) / reference.x,
                    static_cast<float>(device.ScreenHeight) / reference.y);
}

glm::vec2 Canvas::ScreenOffset() {
    const DeviceInfo& device = Device();
    const float scale = ScaleFactor();
    const glm::vec2 reference = ReferenceSize();
    return {(static_cast<float>(device.ScreenWidth) - reference.x * scale) * 0.5f,
            (static_cast<float>(device.ScreenHeight) - reference.y * scale) * 0.5f};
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
