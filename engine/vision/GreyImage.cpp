/*
 * Resizes, halves, smooths and converts 8-bit grey pictures, each function returning a new
 * picture. Resize sends exact whole-number shrinks to ShrinkBy, which leaves factor 2 to HalfSize;
 * other sizes go through per-axis tables of source pixels and weights. Resize and Smooth work
 * across the rows first and then down the columns, keeping unrounded values in between so that
 * rounding happens once, at the end.
 */
#include "engine/vision/GreyImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine::vision {
namespace {

// For each output index along one axis: the source indices it covers and their weights.
struct Tap {
    // Weights[k] belongs to source index First + k; the weights add up to 1 apart from float
    // rounding.
    int First = 0;
    std::vector<float> Weights;
};

// For shrinking: each output pixel averages the stretch of source it covers, with partly covered
// pixels counting in part. From 5 to 2 the step is 2.5, so output 0 takes pixels 0, 1 and 2 with
// weights 0.4, 0.4 and 0.2, and output 1 starts at pixel 2 with 0.2, 0.4 and 0.4.
std::vector<Tap> AreaTaps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        // The limit keeps rounding in the product from adding a tap past the last source pixel.
        const double end = std::min<double>(from, (i + 1) * step);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.First = static_cast<int>(std::floor(begin));
        for (int s = tap.First; s < end; ++s) {
            const double cover = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            tap.Weights.push_back(static_cast<float>(cover / step));
        }
    }
    return taps;
}

std::vector<Tap> LinearTaps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        // Centres beyond the first or last source pixel are held there, which repeats the edge.
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
        const int first = std::min(static_cast<int>(at), from - 1);
        const float t = static_cast<float>(at - first);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.First = first;
        // The last source pixel has no right neighbour, so it stands alone with full weight.
        tap.Weights = first + 1 < from ? std::vector<float>{1 - t, t} : std::vector<float>{1.0f};
    }
    return taps;
}

// Chosen for each axis by itself, so a picture can shrink one way and grow the other.
std::vector<Tap> Taps(int from, int to) {
    return to < from ? AreaTaps(from, to) : LinearTaps(from, to);
}

// Adding a half before cutting off the fraction rounds to nearest: 99.6 becomes 100.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

// A shrink by a whole factor (1280x720 or 1920x1080 to 640x360): each new pixel the mean of a
// factor x factor block, rounded as the general path rounds.
GreyImage ShrinkBy(const GreyImage& image, int factor) {
    if (factor == 2) return HalfSize(image);
    GreyImage result(image.Width / factor, image.Height / factor);
    const int area = factor * factor;
    // Each entry adds up one source column over factor rows, at most 16 * 255 = 4080 under
    // Resize's limit; the whole block is added in an int.
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(image.Width));
    for (int y = 0; y < result.Height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const std::uint8_t* in = image.Row(factor * y + k);
            for (int x = 0; x < image.Width; ++x)
                sums[static_cast<std::size_t>(x)] =
                    static_cast<std::uint16_t>(sums[static_cast<std::size_t>(x)] + in[x]);
        }
        std::uint8_t* out = result.Row(y);
        for (int x = 0; x < result.Width; ++x) {
            int sum = 0;
            for (int k = 0; k < factor; ++k) sum += sums[static_cast<std::size_t>(factor * x + k)];
            // Rounds to nearest in whole numbers: a 3 x 3 block with sum 905 gives (1810 + 9) / 18
            // = 101, for a mean of 100.56.
            out[x] = static_cast<std::uint8_t>((2 * sum + area) / (2 * area));
        }
    }
    return result;
}

}  // namespace

GreyImage Resize(const GreyImage& image, int width, int height) {
    if (width < 1 || height < 1 || image.Empty()) return {};
    // 255 * factor^2 must fit the 16-bit sums.
    const int factor = image.Width / width;
    // The division above rounds down, so the products check that the factor is exact on both axes:
    // 1000 to 400 gives 2, but 2 * 400 isn't 1000, and the general path is taken.
    if (factor >= 2 && factor <= 16 && width * factor == image.Width &&
        height * factor == image.Height)
        return ShrinkBy(image, factor);
    const std::vector<Tap> across = Taps(image.Width, width);
    const std::vector<Tap> down = Taps(image.Height, height);
    // Across first into floats, then down.
    std::vector<float> rows(static_cast<std::size_t>(width) * image.Height);
    for (int y = 0; y < image.Height; ++y) {
        const std::uint8_t* in = image.Row(y);
        float* out = rows.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            float sum = 0;
            for (std::size_t k = 0; k < tap.Weights.size(); ++k)
                sum += tap.Weights[k] * in[tap.First + static_cast<int>(k)];
            out[x] = sum;
        }
    }
    GreyImage result(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        std::uint8_t* out = result.Row(y);
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (std::size_t k = 0; k < tap.Weights.size(); ++k)
                sum += tap.Weights[k] *
                       rows[static_cast<std::size_t>(tap.First + static_cast<int>(k)) * width + x];
            out[x] = ToByte(sum);
        }
    }
    return result;
}

GreyImage HalfSize(const GreyImage& image) {
    // Eight new pixels at a time: sixteen bytes of each row read as eight 16-bit lanes, whose
    // low and high bytes are a pixel pair (the byte order of x86 and WebAssembly alike).
    static_assert(std::endian::native == std::endian::little);
    using Lanes = std::uint16_t __attribute__((vector_size(16)));
    using Bytes = std::uint8_t __attribute__((vector_size(8)));
    // Reads 16 bytes from each of two rows and writes 8.
    auto eight = [](const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out) {
        Lanes top, bottom;
        std::memcpy(&top, a, sizeof top);
        std::memcpy(&bottom, b, sizeof bottom);
        // Four bytes plus 2 make at most 1022, so a lane can't overflow. The 2 rounds to nearest:
        // 10, 11, 12 and 14 give 49 >> 2 = 12.
        const Lanes sum = (top & 0xff) + (top >> 8) + (bottom & 0xff) + (bottom >> 8) + 2;
        const Bytes mean = __builtin_convertvector(sum >> 2, Bytes);
        std::memcpy(out, &mean, sizeof mean);
    };
    // An odd last column or row is left out.
    GreyImage result(image.Width / 2, image.Height / 2);
    for (int y = 0; y < result.Height; ++y) {
        const std::uint8_t* a = image.Row(2 * y);
        const std::uint8_t* b = image.Row(2 * y + 1);
        std::uint8_t* out = result.Row(y);
        int x = 0;
        for (; x + 8 <= result.Width; x += 8) eight(a + 2 * x, b + 2 * x, out + x);
        // The last few through copies of their pixels, padded to eight.
        if (const std::size_t left = static_cast<std::size_t>(result.Width - x)) {
            // Working on copies keeps the 16-byte reads and the 8-byte write from running past the
            // ends of the rows.
            std::uint8_t lastA[16] = {}, lastB[16] = {}, lastOut[8];
            std::memcpy(lastA, a + 2 * x, 2 * left);
            std::memcpy(lastB, b + 2 * x, 2 * left);
            eight(lastA, lastB, lastOut);
            std::memcpy(out + x, lastOut, left);
        }
    }
    return result;
}

GreyImage Smooth(const GreyImage& image) {
    if (image.Empty()) return image;
    const int w = image.Width;
    const int h = image.Height;
    // Across, into 16-bit sums: the edges with repeated pixels, the inside in a plain loop that
    // the compiler turns into vector code.
    std::vector<std::uint16_t> across(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = image.Row(y);
        std::uint16_t* out = across.data() + static_cast<std::size_t>(y) * w;
        auto at = [&](int i) { return in[std::clamp(i, 0, w - 1)]; };
        auto edge = [&](int x) {
            out[x] = static_cast<std::uint16_t>(at(x - 2) + 4 * at(x - 1) + 6 * at(x) +
                                                4 * at(x + 1) + at(x + 2));
        };
        // The three loops write each x once even in narrow pictures: at width 3 this one does 0
        // and 1, the middle one nothing and the last one 2.
        for (int x = 0; x < std::min(2, w); ++x) edge(x);
        for (int x = 2; x < w - 2; ++x)
            out[x] = static_cast<std::uint16_t>(in[x - 2] + 4 * in[x - 1] + 6 * in[x] +
                                                4 * in[x + 1] + in[x + 2]);
        for (int x = std::max(2, w - 2); x < w; ++x) edge(x);
    }
    GreyImage result(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows past the top or bottom repeat the edge row, as the pixels do across.
        auto row = [&](int i) {
            return across.data() + static_cast<std::size_t>(std::clamp(i, 0, h - 1)) * w;
        };
        const std::uint16_t* r0 = row(y - 2);
        const std::uint16_t* r1 = row(y - 1);
        const std::uint16_t* r2 = row(y);
        const std::uint16_t* r3 = row(y + 1);
        const std::uint16_t* r4 = row(y + 2);
        std::uint8_t* out = result.Row(y);
        // The weights 1, 4, 6, 4, 1 add up to 16 on each axis, 256 together, so the shift by 8
        // divides by their total and an even area keeps its grey level. The largest sum, 255 * 256
        // + 128, still shifts down to 255.
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<std::uint8_t>(
                (r0[x] + 4 * r1[x] + 6 * r2[x] + 4 * r3[x] + r4[x] + 128) >> 8);
    }
    return result;
}

// Expects four bytes per pixel with no gaps between rows; the fourth byte is ignored.
GreyImage GreyFromRgba(const std::uint8_t* rgba, int width, int height) {
    GreyImage result(width, height);
    for (std::size_t i = 0; i < result.Pixels.size(); ++i) {
        const std::uint8_t* p = rgba + 4 * i;
        // The weights add up to 256, so white stays 255, and pure red gives (77 * 255 + 128) >> 8
        // = 77.
        result.Pixels[i] =
            static_cast<std::uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
    }
    return result;
}

}  // namespace engine::vision
