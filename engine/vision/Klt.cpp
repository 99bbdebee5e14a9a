#include "engine/vision/Klt.h"

#include <algorithm>
#include <cmath>

namespace engine::vision {
namespace {

constexpr int SIDE = 2 * PATCH_HALF + 1;
constexpr int AREA = SIDE * SIDE;
// How alike a followed patch must stay from frame to frame, and a re-anchored one to the
// reference (blur and lighting lower it; another place or a flat wall lowers it far more).
constexpr float MIN_FOLLOW_CORRELATION = 0.6f;
constexpr float MIN_ANCHOR_CORRELATION = 0.6f;
// Samples along a smear at most (a longer one is sampled more sparsely).
constexpr int MAX_BLUR_TAPS = 6;

// The side x side grid of image whose top-left sample is at (left, top), one pixel apart:
// bilinear, with the one fraction every sample shares. The grid and its right and bottom
// neighbours must lie inside the image.
void SampleGrid(const GreyImage& image, float left, float top, int side, float* out) {
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const float fx = left - static_cast<float>(x0), fy = top - static_cast<float>(y0);
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* r0 = image.Row(y0 + y) + x0;
        const std::uint8_t* r1 = r0 + image.Width;
        float* o = out + y * side;
        for (int x = 0; x < side; ++x)
            o[x] = w00 * r0[x] + w10 * r0[x + 1] + w01 * r1[x] + w11 * r1[x + 1];
    }
}

// A patch and its central-difference gradients from a grid one sample wider all round.
Patch PatchOfWideGrid(const float* wide) {
    constexpr int WIDE = SIDE + 2;
    Patch p;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int w = (y + 1) * WIDE + (x + 1);
            const std::size_t i = static_cast<std::size_t>(y * SIDE + x);
            p.Values[i] = wide[w];
            p.Dx[i] = 0.5f * (wide[w + 1] - wide[w - 1]);
            p.Dy[i] = 0.5f * (wide[w + WIDE] - wide[w - WIDE]);
        }
    return p;
}

// A patch of image around centre, which must lie PATCH_HALF + 2 pixels inside.
Patch SamplePatch(const GreyImage& image, Point2 centre) {
    float wide[(SIDE + 2) * (SIDE + 2)];
    SampleGrid(image, centre.X - PATCH_HALF - 1, centre.Y - PATCH_HALF - 1, SIDE + 2, wide);
    return PatchOfWideGrid(wide);
}

bool Inside(const GreyImage& image, Point2 p, float margin) {
    return p.X >= margin && p.Y >= margin && p.X <= image.Width - 1 - margin &&
           p.Y <= image.Height - 1 - margin;
}

struct Alignment {
    Point2 At;
    float Residual = 0;     // mean absolute difference after fitting, grey levels
    float Correlation = 0;  // normalised cross-correlation of patch and template, -1 to 1
};

// Inverse compositional alignment of templ in image, translation plus gain and offset.
std::optional<Alignment> Align(const GreyImage& image, const Patch& templ, Point2 start,
                               bool fitGain, int iterations) {
    float gxx = 0, gyy = 0, gxy = 0;
    float meanT = 0;
    for (int i = 0; i < AREA; ++i) {
        gxx += templ.Dx[static_cast<std::size_t>(i)] * templ.Dx[static_cast<std::size_t>(i)];
        gyy += templ.Dy[static_cast<std::size_t>(i)] * templ.Dy[static_cast<std::size_t>(i)];
        gxy += templ.Dx[static_cast<std::size_t>(i)] * templ.Dy[static_cast<std::size_t>(i)];
        meanT += templ.Values[static_cast<std::size_t>(i)];
    }
    meanT /= AREA;
    float varT = 0;
    for (float v : templ.Values) varT += (v - meanT) * (v - meanT);
    const double det = static_cast<double>(gxx) * gyy - static_cast<double>(gxy) * gxy;
    const double trace = static_cast<double>(gxx) + gyy;
    // The smaller eigenvalue of the structure tensor, per pixel: too small, nothing to hold.
    const double minEigen =
        0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * det))) / AREA;
    if (minEigen < 2.0 || det <= 0) return std::nullopt;

    Point2 at = start;
    float values[AREA];
    float gain = 1, offset = 0;
    for (int it = 0; it < iterations; ++it) {
        if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
        SampleGrid(image, at.X - PATCH_HALF, at.Y - PATCH_HALF, SIDE, values);
        float meanI = 0;
        for (float v : values) meanI += v;
        meanI /= AREA;
        if (fitGain) {
            float cov = 0;
            for (int i = 0; i < AREA; ++i)
                cov += (values[i] - meanI) * (templ.Values[static_cast<std::size_t>(i)] - meanT);
            gain = varT > 1e-6f ? std::clamp(cov / varT, 0.3f, 3.0f) : 1.0f;
            offset = meanI - gain * meanT;
        }
        float bx = 0, by = 0;
        for (int i = 0; i < AREA; ++i) {
            const float e = values[i] - (gain * templ.Values[static_cast<std::size_t>(i)] + offset);
            bx += templ.Dx[static_cast<std::size_t>(i)] * e;
            by += templ.Dy[static_cast<std::size_t>(i)] * e;
        }
        bx /= gain;
        by /= gain;
        const double dx = (static_cast<double>(gyy) * bx - static_cast<double>(gxy) * by) / det;
        const double dy = (static_cast<double>(gxx) * by - static_cast<double>(gxy) * bx) / det;
        at.X -= static_cast<float>(dx);
        at.Y -= static_cast<float>(dy);
        if (dx * dx + dy * dy < 1e-4) break;
    }
    if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
    // A flat patch fits any template once its gain is free: the correlation tells them apart.
    float residual = 0, meanI = 0, varI = 0, cov = 0;
    SampleGrid(image, at.X - PATCH_HALF, at.Y - PATCH_HALF, SIDE, values);
    for (float v : values) meanI += v;
    meanI /= AREA;
    for (int i = 0; i < AREA; ++i) {
        const float t = templ.Values[static_cast<std::size_t>(i)];
        residual += std::abs(values[i] - (gain * t + offset));
        varI += (values[i] - meanI) * (values[i] - meanI);
        cov += (values[i] - meanI) * (t - meanT);
    }
    const float correlation = varI > 1e-9f && varT > 1e-9f ? cov / std::sqrt(varI * varT) : 0.0f;
    return Alignment{at, residual / AREA, correlation};
}

}  // namespace

Pyramid Pyramid::Of(GreyImage frame, int levels) {
    Pyramid p;
    p.Levels.push_back(std::move(frame));
    while (static_cast<int>(p.Levels.size()) < levels && p.Levels.back().Width / 2 >= 32 &&
           p.Levels.back().Height / 2 >= 32)
        p.Levels.push_back(HalfSize(p.Levels.back()));
    return p;
}

std::optional<Point2> FollowPoint(const Pyramid& from, const Pyramid& to, Point2 at, Point2 guess) {
    const int levels = static_cast<int>(std::min(from.Levels.size(), to.Levels.size()));
    if (levels == 0 || !Inside(from.Levels[0], at, PATCH_HALF + 2)) return std::nullopt;
    // The motion the guess proposes, refined from the coarsest level down.
    float dx = guess.X - at.X;
    float dy = guess.Y - at.Y;
    for (int level = levels - 1; level >= 0; --level) {
        const float scale = 1.0f / static_cast<float>(1 << level);
        // Pixel centres line up across levels: x at level 0 is (x + 0.5) / 2^l - 0.5 at level l.
        const Point2 here{(at.X + 0.5f) * scale - 0.5f, (at.Y + 0.5f) * scale - 0.5f};
        const GreyImage& source = from.Levels[static_cast<std::size_t>(level)];
        if (!Inside(source, here, PATCH_HALF + 2)) continue;
        const Patch templ = SamplePatch(source, here);
        const Point2 start{here.X + dx * scale, here.Y + dy * scale};
        const std::optional<Alignment> found = Align(to.Levels[static_cast<std::size_t>(level)],
                                                     templ, start, false, level == 0 ? 10 : 6);
        if (!found) {
            if (level == 0) return std::nullopt;
            continue;  // too little texture at this scale: the finer levels go on from the guess
        }
        dx = (found->At.X - here.X) / scale;
        dy = (found->At.Y - here.Y) / scale;
        if (level == 0 && (found->Residual > 24 || found->Correlation < MIN_FOLLOW_CORRELATION))
            return std::nullopt;
    }
    return Point2{at.X + dx, at.Y + dy};
}

Patch WarpedPatch(const std::vector<GreyImage>& mips, const Homography& frameToReference,
                  Point2 centre, Point2 blur) {
    // Reference pixels a frame pixel spans here, from the map's local stretch.
    const Point2 c = frameToReference.Map(centre);
    const Point2 right = frameToReference.Map({centre.X + 1, centre.Y});
    const Point2 down = frameToReference.Map({centre.X, centre.Y + 1});
    const double stretch = std::sqrt(std::abs(static_cast<double>(right.X - c.X) * (down.Y - c.Y) -
                                              static_cast<double>(right.Y - c.Y) * (down.X - c.X)));
    const int level =
        std::clamp(static_cast<int>(std::floor(std::log2(std::max(stretch, 1.0)) + 0.3)), 0,
                   static_cast<int>(mips.size()) - 1);
    const GreyImage& mip = mips[static_cast<std::size_t>(level)];
    const float scale = 1.0f / static_cast<float>(1 << level);
    // One sample more all round, for the gradients.
    constexpr int WIDE = SIDE + 2;
    float wide[WIDE * WIDE];
    // A camera moving while the frame is exposed smears it along the motion: the template is
    // smeared the same way, a mean of samples along the stroke (one sample when still).
    const float length = std::hypot(blur.X, blur.Y);
    const int taps =
        length < 1.5f ? 1 : std::min(MAX_BLUR_TAPS, static_cast<int>(std::ceil(length)) + 1);
    // Over a patch this small the map is affine to well under a hundredth of a pixel: each
    // sample is a step from the centre's, in the mip's own pixels.
    const float ox = (c.X + 0.5f) * scale - 0.5f, oy = (c.Y + 0.5f) * scale - 0.5f;
    const float ax = (right.X - c.X) * scale, ay = (right.Y - c.Y) * scale;  // per frame x
    const float bx = (down.X - c.X) * scale, by = (down.Y - c.Y) * scale;    // per frame y
    for (int y = 0; y < WIDE; ++y)
        for (int x = 0; x < WIDE; ++x) {
            const float dx = static_cast<float>(x - PATCH_HALF - 1);
            const float dy = static_cast<float>(y - PATCH_HALF - 1);
            float sum = 0;
            for (int k = 0; k < taps; ++k) {
                const float along = taps == 1 ? 0.0f : static_cast<float>(k) / (taps - 1) - 0.5f;
                const float fx = dx + along * blur.X, fy = dy + along * blur.Y;
                sum += Sample(mip, ox + ax * fx + bx * fy, oy + ay * fx + by * fy);
            }
            wide[y * WIDE + x] = sum / static_cast<float>(taps);
        }
    return PatchOfWideGrid(wide);
}

std::optional<Point2> AlignPatch(const GreyImage& frame, const Patch& templ, Point2 guess) {
    const std::optional<Alignment> found = Align(frame, templ, guess, true, 12);
    if (!found || found->Residual > 20 || found->Correlation < MIN_ANCHOR_CORRELATION)
        return std::nullopt;
    const float moved = std::hypot(found->At.X - guess.X, found->At.Y - guess.Y);
    if (moved > 2.0f * PATCH_HALF) return std::nullopt;
    return found->At;
}

}  // namespace engine::vision
