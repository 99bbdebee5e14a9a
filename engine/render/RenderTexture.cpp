/*
 * Draws a picture through a callback, one horizontal band at a time, and keeps only the averaged
 * result. The constructor settles the sizes and scale that the rest relies on. Draw reuses one
 * band texture and its device, moving the device down the surface and averaging each band into the
 * picture before the next overwrites it. The callback therefore runs once per band and has to
 * issue the whole scene each time. After Release, Draw does nothing.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

// Rounds down to the first listed depth that fits: 20 gives 16, and anything below 16 gives 0.
int SupportedDepth(int bits) {
    for (int supported : {32, 24, 16})
        if (bits >= supported) return supported;
    return 0;
}

int SupportedSamples(int samples) {
    for (int supported : {8, 4, 2})
        if (samples >= supported) return supported;
    return 1;
}

}  // namespace

// The parameters shadow the members, so this-> picks the corrected values. Two samples are
// recorded as 2 but still draw at scale 1.
RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : width(std::max(1, width)),
      height(std::max(1, height)),
      depthBits(SupportedDepth(depthBits)),
      antiAliasing(SupportedSamples(antiAliasing)),
      sampleScale(this->antiAliasing >= 4 ? 2 : 1),
      resolved("RenderTexture", this->width, this->height) {
    // A new texture is transparent black, so setting every fourth byte makes it opaque.
    std::vector<uint8_t>& pixels = resolved.Pixels();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

void RenderTexture::Draw(const std::function<void(RenderDevice&)>& draw) {
    if (!IsCreated()) return;
    const int s = sampleScale;
    Texture band("RenderTextureBand", width * s, std::min(BAND_ROWS, height) * s);
    std::unique_ptr<RenderDevice> device =
        RenderDevice::ForPictureBand(band, {width * s, height * s});
    if (!device) return;
    // SDL moves whole pixels with the band's offset: each band holds exactly the samples the
    // whole surface would hold there.
    for (int top = 0; top < height; top += BAND_ROWS) {
        device->ShowRowsFrom(top * s);
        draw(*device);
        device->FinishFrame();
        // The last band may be short: a height of 100 resolves 64 rows, then 36.
        ResolveBand(band, top, std::min(BAND_ROWS, height - top));
    }
}

void RenderTexture::ResolveBand(const Texture& band, int top, int rows) {
    const std::vector<uint8_t>& from = band.Pixels();
    std::vector<uint8_t>& to = resolved.Pixels();
    const int s = sampleScale;
    const size_t fromRow = static_cast<size_t>(band.Width()) * 4;
    const int samples = s * s;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int sy = 0; sy < s; ++sy)
                    for (int sx = 0; sx < s; ++sx)
                        sum += from[static_cast<size_t>(y * s + sy) * fromRow +
                                    static_cast<size_t>(x * s + sx) * 4 + c];
                // Adding half the divisor rounds to nearest: four samples summing to 10 give 12 /
                // 4 = 3.
                to[(static_cast<size_t>(top + y) * width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + samples / 2) / samples);
            }
}

void RenderTexture::ReadPixels(Texture& into, int x, int y, int w, int h, int destX,
                               int destY) const {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    // The last term is the source column where the destination's right edge falls: left 20, destX
    // 90 and a 100-wide texture stop at column 30.
    const int right = std::min({x + w, resolved.Width(), left + into.Width() - destX});
    const int bottom = std::min({y + h, resolved.Height(), top + into.Height() - destY});
    if (right <= left || bottom <= top || destX < 0 || destY < 0) return;
    const size_t span = static_cast<size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const uint8_t* source =
            resolved.Pixels().data() + (static_cast<size_t>(row) * resolved.Width() + left) * 4;
        uint8_t* target = into.Pixels().data() +
                          (static_cast<size_t>(destY + row - top) * into.Width() + destX) * 4;
        std::copy(source, source + span, target);
    }
}

void RenderTexture::Release() {
    // Assignment gives the texture a new id, so caches cannot mistake it for the old picture.
    resolved = Texture("RenderTexture", 0, 0);
    width = 0;
    height = 0;
}

}  // namespace engine
