/*
 * Lifts any clip left on the device before clearing, then paints the world and the UI over it.
 */
#include "engine/draw/ScreenRenderer.h"

#include "engine/render/WorldRenderer.h"

namespace engine {

void ScreenRenderer::Draw(RenderDevice& device) {
    device.SetClip(std::nullopt);
    device.Clear({0, 0, 0, 1});
    WorldRenderer::DrawScreen(device);
    ui.Draw(device);
    device.FinishFrame();
}

}  // namespace engine
