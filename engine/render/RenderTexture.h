// A render target: what a camera draws into instead of the screen, with a depth buffer and
// multi-sample anti-aliasing. The samples are drawn on a finer surface (2 x 2 pixels per
// pixel for 4 samples) that Resolve averages into the picture.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    // A target of width x height pixels (at least 1 each); depth bits 0, 16, 24 or 32;
    // anti-aliasing samples 1, 2, 4 or 8 (others count as the next lower of these).
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }
    int AntiAliasing() const { return antiAliasing; }
    // Surface pixels per picture pixel along each axis (1 without anti-aliasing, 2 for 4 or 8).
    int SampleScale() const { return sampleScale; }

    // The surface cameras draw into: SampleScale() times the target's size.
    Texture& Surface() { return *surface; }
    // Averages the surface's samples into the resolved picture.
    void Resolve();
    // The resolved picture (opaque black until the first Resolve).
    const Texture& Resolved() const { return resolved; }
    // Copies the resolved pixels of a rectangle (x, y from the top-left, clipped to the target)
    // into the texture at (destX, destY); what falls outside the texture is skipped.
    void ReadPixels(Texture& into, int x, int y, int w, int h, int destX = 0, int destY = 0) const;

    // Frees the surfaces; the target is empty (0 x 0) afterwards.
    void Release();
    bool IsCreated() const { return surface != nullptr; }

private:
    int width;
    int height;
    int depthBits;
    int antiAliasing;
    int sampleScale;
    std::unique_ptr<Texture> surface;
    Texture resolved;
};

}  // namespace engine
