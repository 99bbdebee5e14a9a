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
constexpr float MIN_ANCHOR_CORRELATION = 0.7f;

// A patch of image around centre with central-difference gradients.
Patch SamplePatch(const GreyImage& image, Point2 centre) {
    Patch p;
    p.Values.resize(AREA);
    p.Dx.resize(AREA);
    p.Dy.resize(AREA);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float px = centre.X + static_cast<float>(x - PATCH_HALF);
            const float py = centre.Y + static_cast<float>(y - PATCH_HALF);
            const int i = y * SIDE + x;
            p.Values[static_cast<std::size_t>(i)] = Sample(image, px, py);
            p.Dx[static_cast<std::size_t>(i)] =
                0.5f * (Sample(image, px + 1, py) - Sample(image, px - 1, py));
            p.Dy[static_cast<std::size_t>(i)] =
                0.5f * (Sample(image, px, py + 1) - Sample(image, px, py - 1));
        }
    return p;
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
    double gxx = 0, gyy = 0, gxy = 0;
    double meanT = 0;
    for (int i = 0; i < AREA; ++i) {
        gxx += templ.Dx[static_cast<std::size_t>(i)] * templ.Dx[static_cast<std::size_t>(i)];
        gyy += templ.Dy[static_cast<std::size_t>(i)] * templ.Dy[static_cast<std::size_t>(i)];
        gxy += templ.Dx[static_cast<std::size_t>(i)] * templ.Dy[static_cast<std::size_t>(i)];
        meanT += templ.Values[static_cast<std::size_t>(i)];
    }
    meanT /= AREA;
    double varT = 0;
    for (float v : templ.Values) varT += (v - meanT) * (v - meanT);
    const double det = gxx * gyy - gxy * gxy;
    const double trace = gxx + gyy;
    // The smaller eigenvalue of the structure tensor, per pixel: too small, nothing to hold.
    const double minEigen =
        0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * det))) / AREA;
    if (minEigen < 2.0 || det <= 0) return std::nullopt;

    Point2 at = start;
    float values[AREA];
    double gain = 1, offset = 0;
    for (int it = 0; it < iterations; ++it) {
        if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
        double meanI = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                const float v = Sample(image, at.X + static_cast<float>(x - PATCH_HALF),
                                       at.Y + static_cast<float>(y - PATCH_HALF));
                values[y * SIDE + x] = v;
                meanI += v;
            }
        meanI /= AREA;
        if (fitGain) {
            double cov = 0;
            for (int i = 0; i < AREA; ++i)
                cov += (values[i] - meanI) * (templ.Values[static_cast<std::size_t>(i)] - meanT);
            gain = varT > 1e-6 ? std::clamp(cov / varT, 0.3, 3.0) : 1.0;
            offset = meanI - gain * meanT;
        }
        double bx = 0, by = 0;
        for (int i = 0; i < AREA; ++i) {
            const double e =
                values[i] - (gain * templ.Values[static_cast<std::size_t>(i)] + offset);
            bx += templ.Dx[static_cast<std::size_t>(i)] * e;
            by += templ.Dy[static_cast<std::size_t>(i)] * e;
        }
        bx /= gain;
        by /= gain;
        const double dx = (gyy * bx - gxy * by) / det;
        const double dy = (gxx * by - gxy * bx) / det;
        at.X -= static_cast<float>(dx);
        at.Y -= static_cast<float>(dy);
        if (dx * dx + dy * dy < 1e-4) break;
    }
    if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
    // A flat patch fits any template once its gain is free: the correlation tells them apart.
    double residual = 0, meanI = 0, varI = 0, cov = 0;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float v = Sample(image, at.X + static_cast<float>(x - PATCH_HALF),
                                   at.Y + static_cast<float>(y - PATCH_HALF));
            values[y * SIDE + x] = v;
            meanI += v;
        }
    meanI /= AREA;
    for (int i = 0; i < AREA; ++i) {
        const double t = templ.Values[static_cast<std::size_t>(i)];
        residual += std::abs(values[i] - (gain * t + offset));
        varI += (values[i] - meanI) * (values[i] - meanI);
        cov += (values[i] - meanI) * (t - meanT);
    }
    const double correlation = varI > 1e-9 && varT > 1e-9 ? cov / std::sqrt(varI * varT) : 0.0;
    return Alignment{at, static_cast<float>(residual / AREA), static_cast<float>(correlation)};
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
    if (levels == 0 || !Inside(from.Levels[0], at, PATCH_HALF + 1)) return std::nullopt;
    // The motion the guess proposes, refined from the coarsest level down.
    float dx = guess.X - at.X;
    float dy = guess.Y - at.Y;
    for (int level = levels - 1; level >= 0; --level) {
        const float scale = 1.0f / static_cast<float>(1 << level);
        // Pixel centres line up across levels: x at level 0 is (x + 0.5) / 2^l - 0.5 at level l.
        const Point2 here{(at.X + 0.5f) * scale - 0.5f, (at.Y + 0.5f) * scale - 0.5f};
        const GreyImage& source = from.Levels[static_cast<std::size_t>(level)];
        if (!Inside(source, here, PATCH_HALF + 1)) continue;
        const Patch templ = SamplePatch(source, here);
        const Point2 start{here.X + dx * scale, here.Y + dy * scale};
        const std::optional<Alignment> found = Align(to.Levels[static_cast<std::size_t>(level)],
                                                     templ, start, false, level == 0 ? 12 : 8);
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
                  Point2 centre) {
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
    for (int y = 0; y < WIDE; ++y)
        for (int x = 0; x < WIDE; ++x) {
            const Point2 r =
                frameToReference.Map({centre.X + static_cast<float>(x - PATCH_HALF - 1),
                                      centre.Y + static_cast<float>(y - PATCH_HALF - 1)});
            wide[y * WIDE + x] =
                Sample(mip, (r.X + 0.5f) * scale - 0.5f, (r.Y + 0.5f) * scale - 0.5f);
        }
    Patch p;
    p.Values.resize(AREA);
    p.Dx.resize(AREA);
    p.Dy.resize(AREA);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int w = (y + 1) * WIDE + (x + 1);
            const int i = y * SIDE + x;
            p.Values[static_cast<std::size_t>(i)] = wide[w];
            p.Dx[static_cast<std::size_t>(i)] = 0.5f * (wide[w + 1] - wide[w - 1]);
            p.Dy[static_cast<std::size_t>(i)] = 0.5f * (wide[w + WIDE] - wide[w - WIDE]);
        }
    return p;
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
