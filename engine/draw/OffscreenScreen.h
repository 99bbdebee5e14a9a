// The screen drawn in memory by SDL's software renderer, for screenshots and benchmarks: a
// picture of the device's screen size (made again when that size changes, as when the screen
// turns) and a render device over it that keeps its uploads from one drawing to the next.
#pragma once

#include <memory>

#include "engine/draw/ScreenRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class OffscreenScreen {
public:
    // Draws the whole screen now and gives the picture (valid until the next drawing).
    const Texture& Draw();
    // The device of the last drawing, or nullptr before the first.
    RenderDevice* Device() { return device.get(); }

private:
    std::unique_ptr<Texture> picture;
    std::unique_ptr<RenderDevice> device;
    ScreenRenderer screen;
};

}  // namespace engine
