// A render target: what a camera draws into instead of the screen, with a depth buffer and
// multi-sample anti-aliasing. The samples are drawn on a finer surface (2 x 2 pixels per pixel
// for 4 samples) and averaged into the picture. The surface is drawn in bands of rows, each
// averaged as soon as it is drawn, so a large target holds only one band's samples at a time:
// a phone screen's 4-sample target never holds its four-times-larger surface whole.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

class RenderTexture {
public:
    // Rows of the picture drawn at once.
    static constexpr int BAND_ROWS = 64;

    // A target of width x height pixels (at least 1 each); depth bits 0, 16, 24 or 32;
    // anti-aliasing samples 1, 2, 4 or 8 (others count as the next lower of these).
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }
    int AntiAliasing() const { return antiAliasing; }
    // Surface pixels per picture pixel along each axis (1 without anti-aliasing, 2 for 4 or 8).
    int SampleScale() const { return sampleScale; }

    // Draws the target through draw, called once a band with a device whose Size() is the
    // whole surface (SampleScale() times the target's size); each band's samples are averaged
    // into the picture. A camera rendering into the target draws through it.
    void Draw(const std::function<void(RenderDevice&)>& draw);
    // The picture drawn last (opaque black before the first drawing).
    const Texture& Resolved() const { return resolved; }
    // Copies the picture's pixels of a rectangle (x, y from the top-left, clipped to the
    // target) into the texture at (destX, destY); what falls outside the texture is skipped.
    void ReadPixels(Texture& into, int x, int y, int w, int h, int destX = 0, int destY = 0) const;

    // Frees the picture; the target is empty (0 x 0) afterwards.
    void Release();
    bool IsCreated() const { return width > 0; }

private:
    // Averages the first rows of the band's samples into the picture's rows from top.
    void ResolveBand(const Texture& band, int top, int rows);

    int width;
    int height;
    int depthBits;
    int antiAliasing;
    int sampleScale;
    Texture resolved;
};

}  // namespace engine
