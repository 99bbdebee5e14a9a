/*
 * Clamps before comparing, so setting 1.5 on a full image marks no redraw.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Redraw.h"

namespace engine {

void Image::SetFillAmount(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != fillAmount) MarkRedraw();
    fillAmount = clamped;
}

}  // namespace engine
