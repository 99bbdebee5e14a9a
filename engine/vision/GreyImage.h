// A grey picture (one byte a pixel, row by row) and the few operations the tracker needs on it:
// resizing, a light smoothing, bilinear sampling and the grey of a colour picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::vision {

struct GreyImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height bytes, top row first

    GreyImage() = default;
    // A black picture of that size.
    GreyImage(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height) {}

    bool Empty() const { return Width <= 0 || Height <= 0; }
    const std::uint8_t* Row(int y) const {
        return Pixels.data() + static_cast<std::size_t>(y) * Width;
    }
    std::uint8_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
    std::uint8_t At(int x, int y) const { return Row(y)[x]; }
};

// The picture at width x height: each new pixel the mean of the old pixels it covers when
// shrinking, bilinear when growing. Sizes below 1 give an empty picture.
GreyImage Resize(const GreyImage& image, int width, int height);
// Half as wide and as tall (rounded down), each pixel the mean of a 2x2 block.
GreyImage HalfSize(const GreyImage& image);
// Smoothed by the 5-tap binomial kernel (1 4 6 4 1) across and down; edges repeat.
GreyImage Smooth(const GreyImage& image);
// The value between pixels, bilinear; positions outside take the nearest edge pixel.
float Sample(const GreyImage& image, float x, float y);
// The luma (BT.601) of an RGBA picture of width x height; rgba holds width * height * 4 bytes.
GreyImage GreyFromRgba(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::vision
