/*
 * Draws the screen into a picture kept between calls, remaking picture and device together when
 * the size differs.
 */
#include "engine/draw/OffscreenScreen.h"

#include <algorithm>

#include "engine/core/DeviceInfo.h"

namespace engine {

const Texture& OffscreenScreen::Draw() {
    const DeviceInfo& info = engine::Device();
    const int width = std::max(1, info.ScreenWidth);
    const int height = std::max(1, info.ScreenHeight);
    if (!picture || picture->Width() != width || picture->Height() != height) {
        // The device works on the old picture, so it goes before that picture is replaced.
        device.reset();
        picture = std::make_unique<Texture>("Screen", width, height);
        device = RenderDevice::ForPicture(*picture);
    }
    if (device) screen.Draw(*device);
    return *picture;
}

}  // namespace engine
