// Draws what a camera sees through the render device: the AR camera's live picture (the
// platform's, its middle filling the view as a phone's camera view fills its screen, else
// simulated) behind everything while the camera's ArCamera runs, otherwise the camera's clear
// colour; then
// the active, enabled sprite and mesh renderers and particle systems of the loaded scenes whose
// layer the camera shows,
// through its projection, farthest centre first (a sprite seen from behind shows its front; a
// mesh shows the faces turned to the camera, flat-shaded by a fixed light, cut at the near
// plane). UI is not the world's: canvases are drawn over it apart.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class WorldRenderer {
public:
    // A sprite stands one world unit tall (its width by its picture's proportions) at scale
    // 1, centred on its object, whichever resolution set its picture comes from.
    static constexpr float SPRITE_HEIGHT = 1.0f;

    // Draws the camera's view over the device's whole target; the target stands for the
    // camera's screen, scaled when their sizes differ.
    static void Draw(const Camera& camera, RenderDevice& device);
    // The same into a picture in memory, through a software device of its own.
    static void Draw(const Camera& camera, Texture& picture);
    // The camera that shows on the screen: the main camera, or without one the first active,
    // enabled camera that has no render target; nullptr when none is on.
    static const Camera* ScreenCamera();
    // Draws the screen's camera; leaves the target as it is when no camera is on. Where the
    // platform shows the camera's live picture under the screen, the view is left clear
    // (transparent) for it instead.
    static void DrawScreen(RenderDevice& device);
    static void DrawScreen(Texture& picture);
    // The simulated device camera's picture at that size: a lit shopping-centre hall, the
    // same pixels for the same size.
    static const Texture& CameraImage(int width, int height);
    // The part of a camera's picture of that size that fills a view of that size: its middle,
    // cut to the view's shape (the whole picture when the shapes match).
    static Rect LivePart(int pictureWidth, int pictureHeight, glm::ivec2 view);

private:
    // The camera's view; onScreen when it is the phone's screen itself.
    static void DrawView(const Camera& camera, RenderDevice& device, bool onScreen);
};

}  // namespace engine
