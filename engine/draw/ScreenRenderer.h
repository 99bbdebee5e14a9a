// Draws one picture of the whole screen through a render device: black, the screen camera's
// view of the world, the UI canvases over it. Every front end draws the screen this way: the
// window and the browser into their renderer's screen texture, the headless player into a
// picture in memory.
#pragma once

#include "engine/draw/UiRenderer.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class ScreenRenderer {
public:
    // Draws the whole screen into the device's current target and finishes the frame.
    void Draw(RenderDevice& device);

private:
    UiRenderer ui;
};

}  // namespace engine
