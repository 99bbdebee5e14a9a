#include "game/common/ShownPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DeviceInfo.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::PictureFit ShownPicture::OnThisScreen() const {
    // The screens that show these pictures are upright; a phone turned on its side now (the
    // cave) shows them upright again later.
    const engine::DeviceInfo& device = engine::Device();
    const float shortSide = static_cast<float>(std::min(device.ScreenWidth, device.ScreenHeight));
    const float longSide = static_cast<float>(std::max(device.ScreenWidth, device.ScreenHeight));
    const float scale = std::max(0.0f, std::min(shortSide / engine::Canvas::REFERENCE_WIDTH,
                                                longSide / engine::Canvas::REFERENCE_HEIGHT));
    engine::PictureFit fit;
    fit.Width = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(Width * scale)));
    fit.Height = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(Height * scale)));
    fit.PngMaxWidth = static_cast<std::int64_t>(Width) * LARGEST_SCALE;
    fit.PngMaxHeight = static_cast<std::int64_t>(Height) * LARGEST_SCALE;
    return fit;
}

}  // namespace game
