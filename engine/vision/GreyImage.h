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
// The value between pixels, bilinear; positions outside take the nearest edge pixel. Inline:
// the tracker samples its warped patches through it.
inline float Sample(const GreyImage& image, float x, float y) {
    const float maxX = static_cast<float>(image.Width - 1),
                maxY = static_cast<float>(image.Height - 1);
    x = x < 0 ? 0 : (x > maxX ? maxX : x);
    y = y < 0 ? 0 : (y > maxY ? maxY : y);
    const int x0 = static_cast<int>(x) < image.Width - 1 ? static_cast<int>(x)
                                                         : (image.Width > 1 ? image.Width - 2 : 0);
    const int y0 = static_cast<int>(y) < image.Height - 1
                       ? static_cast<int>(y)
                       : (image.Height > 1 ? image.Height - 2 : 0);
    const int x1 = x0 + 1 < image.Width ? x0 + 1 : x0;
    const int y1 = y0 + 1 < image.Height ? y0 + 1 : y0;
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const std::uint8_t* r0 = image.Row(y0);
    const std::uint8_t* r1 = image.Row(y1);
    const float top = r0[x0] + fx * (r0[x1] - r0[x0]);
    const float bottom = r1[x0] + fx * (r1[x1] - r1[x0]);
    return top + fy * (bottom - top);
}
// The luma (BT.601) of an RGBA picture of width x height; rgba holds width * height * 4 bytes.
GreyImage GreyFromRgba(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::vision
