#include "engine/vision/Klt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/vision/Float4.h"

namespace engine::vision {
namespace {

constexpr int SIDE = 2 * PATCH_HALF + 1;
constexpr int AREA = SIDE * SIDE;
// How alike a followed patch must stay from frame to frame, and a re-anchored one to the
// reference (blur and lighting lower it; another place or a flat wall lowers it far more).
constexpr float MIN_FOLLOW_CORRELATION = 0.6f;
constexpr float MIN_ANCHOR_CORRELATION = 0.6f;
// Samples along a smear at most (a longer one is sampled more sparsely).
constexpr int MAX_BLUR_TAPS = 12;
// Frame pixels a smear reaches each way from a sample at most, across and down (a longer
// stroke is taken as this long).
constexpr int MAX_SMEAR_REACH = 16;

// Patch arrays are walked four floats at a time; the ones Align keeps on its stack are padded
// to a whole number of vectors with zeros, which add nothing to its sums.
constexpr int PADDED = (AREA + 3) / 4 * 4;

// Zeros the padding of a patch array (what SampleGrid leaves alone).
void Pad(float* values) {
    for (int i = AREA; i < PADDED; ++i) values[i] = 0;
}

// Calls step(x) for x = 0, 4, 8, ... covering a row of width floats (width >= 4), the last
// step moved back to end on the row's end: vector stores of the row, the last one overlapping.
template <int WIDTH, typename Step>
void ForRow(Step step) {
    static_assert(WIDTH >= 4);
    for (int x = 0; x + 4 < WIDTH; x += 4) step(x);
    step(WIDTH - 4);
}

// The SIDE_N x SIDE_N grid of image whose top-left sample is at (left, top), one pixel apart,
// less subtract: bilinear, with the one fraction every sample shares, down first (each row of
// the image read once) then across. The grid and its right and bottom neighbours must lie
// inside the image.
template <int SIDE_N>
void SampleGrid(const GreyImage& image, float left, float top, float subtract, float* out) {
    constexpr int READ = SIDE_N + 1;  // image pixels a row of the grid reads
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const Float4 fx = Splat4(left - static_cast<float>(x0));
    const Float4 fy = Splat4(top - static_cast<float>(y0));
    const Float4 less = Splat4(subtract);
    float rows[2][READ], down[READ];
    float* above = rows[0];
    float* below = rows[1];
    auto read = [&](int y, float* row) {
        const std::uint8_t* in = image.Row(y) + x0;
        ForRow<READ>([&](int x) { Store4(row + x, LoadBytes4(in + x)); });
    };
    read(y0, above);
    for (int y = 0; y < SIDE_N; ++y) {
        read(y0 + y + 1, below);
        ForRow<READ>([&](int x) {
            const Float4 a = Load4(above + x);
            Store4(down + x, a + fy * (Load4(below + x) - a));
        });
        float* o = out + y * SIDE_N;
        ForRow<SIDE_N>([&](int x) {
            const Float4 a = Load4(down + x);
            Store4(o + x, a + fx * (Load4(down + x + 1) - a) - less);
        });
        std::swap(above, below);
    }
}

// Sample for a point with a whole pixel beyond it on the right and below: no clamping.
float SampleInside(const GreyImage& image, float x, float y) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const std::uint8_t* r0 = image.Row(y0) + x0;
    const std::uint8_t* r1 = r0 + image.Width;
    const float top = r0[0] + fx * (r0[1] - r0[0]);
    const float bottom = r1[0] + fx * (r1[1] - r1[0]);
    return top + fy * (bottom - top);
}

// A patch and its central-difference gradients from a grid one sample wider all round.
Patch PatchOfWideGrid(const float* wide) {
    constexpr int WIDE = SIDE + 2;
    Patch p;
    for (int y = 0; y < SIDE; ++y) {
        const float* centre = wide + (y + 1) * WIDE + 1;
        const std::size_t row = static_cast<std::size_t>(y * SIDE);
        ForRow<SIDE>([&](int x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            Store4(&p.Values[i], Load4(centre + x));
            Store4(&p.Dx[i], 0.5f * (Load4(centre + x + 1) - Load4(centre + x - 1)));
            Store4(&p.Dy[i], 0.5f * (Load4(centre + x + WIDE) - Load4(centre + x - WIDE)));
        });
    }
    return p;
}

// A patch of image around centre, which must lie PATCH_HALF + 2 pixels inside.
Patch SamplePatch(const GreyImage& image, Point2 centre) {
    float wide[(SIDE + 2) * (SIDE + 2)];
    SampleGrid<SIDE + 2>(image, centre.X - PATCH_HALF - 1, centre.Y - PATCH_HALF - 1, 0, wide);
    return PatchOfWideGrid(wide);
}

bool Inside(const GreyImage& image, Point2 p, float margin) {
    return p.X >= margin && p.Y >= margin && p.X <= image.Width - 1 - margin &&
           p.Y <= image.Height - 1 - margin;
}

// A patch made ready for alignment: its values less their mean and its gradients, padded, with
// the sums every step of the alignment uses. Values are taken less the template's mean, so that
// the sums stay small and exact in floats.
struct Template {
    alignas(16) float T[PADDED];
    alignas(16) float Gx[PADDED];
    alignas(16) float Gy[PADDED];
    float Mean = 0;
    float Gxx = 0, Gyy = 0, Gxy = 0;  // the structure tensor
    float VarT = 0, SumT = 0, SumGx = 0, SumGy = 0, GxT = 0, GyT = 0;
    double Det = 0;

    explicit Template(const Patch& patch) {
        for (float value : patch.Values) Mean += value;
        Mean /= AREA;
        for (int i = 0; i < AREA; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            T[i] = patch.Values[k] - Mean;
            Gx[i] = patch.Dx[k];
            Gy[i] = patch.Dy[k];
        }
        Pad(T);
        Pad(Gx);
        Pad(Gy);
        Float4 gxx{}, gyy{}, gxy{}, tt{}, t{}, gx{}, gy{}, gxt{}, gyt{};
        for (int i = 0; i < PADDED; i += 4) {
            const Float4 a = Load4(Gx + i), b = Load4(Gy + i), c = Load4(T + i);
            gxx += a * a;
            gyy += b * b;
            gxy += a * b;
            tt += c * c;
            t += c;
            gx += a;
            gy += b;
            gxt += a * c;
            gyt += b * c;
        }
        Gxx = Sum4(gxx), Gyy = Sum4(gyy), Gxy = Sum4(gxy), VarT = Sum4(tt), SumT = Sum4(t);
        SumGx = Sum4(gx), SumGy = Sum4(gy), GxT = Sum4(gxt), GyT = Sum4(gyt);
        Det = static_cast<double>(Gxx) * Gyy - static_cast<double>(Gxy) * Gxy;
    }

    // Whether it has texture enough to hold: the smaller eigenvalue of the structure tensor,
    // per pixel.
    bool Holds() const {
        const double trace = static_cast<double>(Gxx) + Gyy;
        const double minEigen =
            0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * Det))) / AREA;
        return minEigen >= 2.0 && Det > 0;
    }
};

// Inverse compositional alignment of the template in image, translation (plus gain and offset
// when fitGain): where it settles, or nothing when it leaves the image.
std::optional<Point2> Align(const GreyImage& image, const Template& templ, Point2 start,
                            bool fitGain, int iterations) {
    alignas(16) float v[PADDED];
    Pad(v);
    auto at4 = [](const float* a, int i) { return Load4(a + i); };
    Point2 at = start;
    for (int it = 0; it < iterations; ++it) {
        if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
        SampleGrid<SIDE>(image, at.X - PATCH_HALF, at.Y - PATCH_HALF, templ.Mean, v);
        // The error is patch - (gain * template + offset); its dot products with the gradients
        // come from the patch's own sums and the template's.
        Float4 sumV{}, gxV{}, gyV{}, vt{};
        for (int i = 0; i < PADDED; i += 4) {
            const Float4 value = at4(v, i);
            sumV += value;
            gxV += at4(templ.Gx, i) * value;
            gyV += at4(templ.Gy, i) * value;
            vt += at4(templ.T, i) * value;
        }
        float bx = Sum4(gxV) - templ.GxT, by = Sum4(gyV) - templ.GyT;
        if (fitGain) {
            const float mean = Sum4(sumV) / AREA;
            const float cov = Sum4(vt) - mean * templ.SumT;
            const float gain = templ.VarT > 1e-6f ? std::clamp(cov / templ.VarT, 0.3f, 3.0f) : 1.0f;
            bx = (Sum4(gxV) - mean * templ.SumGx - gain * templ.GxT) / gain;
            by = (Sum4(gyV) - mean * templ.SumGy - gain * templ.GyT) / gain;
        }
        const double dx =
            (static_cast<double>(templ.Gyy) * bx - static_cast<double>(templ.Gxy) * by) / templ.Det;
        const double dy =
            (static_cast<double>(templ.Gxx) * by - static_cast<double>(templ.Gxy) * bx) / templ.Det;
        at.X -= static_cast<float>(dx);
        at.Y -= static_cast<float>(dy);
        if (dx * dx + dy * dy < 1e-4) break;
    }
    if (!Inside(image, at, PATCH_HALF + 1)) return std::nullopt;
    return at;
}

struct Likeness {
    float Residual = 0;     // mean absolute difference after fitting, grey levels
    float Correlation = 0;  // normalised cross-correlation of patch and template, -1 to 1
};

// How alike the template and the patch of image at `at` are, after fitting gain and offset
// (when fitGain; as they are otherwise). A flat patch fits any template once its gain is free:
// the correlation tells them apart.
Likeness Compare(const GreyImage& image, const Template& templ, Point2 at, bool fitGain) {
    alignas(16) float v[PADDED];
    Pad(v);
    auto at4 = [](const float* a, int i) { return Load4(a + i); };
    SampleGrid<SIDE>(image, at.X - PATCH_HALF, at.Y - PATCH_HALF, templ.Mean, v);
    Float4 sumV{}, vv{}, vt{};
    for (int i = 0; i < PADDED; i += 4) {
        const Float4 value = at4(v, i);
        sumV += value;
        vv += value * value;
        vt += value * at4(templ.T, i);
    }
    const float meanV = Sum4(sumV) / AREA;
    const float varI = Sum4(vv) - AREA * meanV * meanV;
    const float cov = Sum4(vt) - meanV * templ.SumT;
    const float gain =
        fitGain && templ.VarT > 1e-6f ? std::clamp(cov / templ.VarT, 0.3f, 3.0f) : 1.0f;
    const float offset = fitGain ? meanV - gain * templ.SumT / AREA : 0.0f;
    // Over the patch's own samples, not the padding.
    Float4 left{};
    for (int i = 0; i + 4 <= AREA; i += 4)
        left += Abs4(at4(v, i) - (gain * at4(templ.T, i) + offset));
    float residual = Sum4(left);
    for (int i = AREA / 4 * 4; i < AREA; ++i)
        residual += std::abs(v[i] - (gain * templ.T[i] + offset));
    const float correlation =
        varI > 1e-9f && templ.VarT > 1e-9f ? cov / std::sqrt(varI * templ.VarT) : 0.0f;
    return {residual / AREA, correlation};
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
        const Template templ(SamplePatch(source, here));
        const GreyImage& target = to.Levels[static_cast<std::size_t>(level)];
        const Point2 start{here.X + dx * scale, here.Y + dy * scale};
        const std::optional<Point2> found =
            templ.Holds() ? Align(target, templ, start, false, level == 0 ? 10 : 6) : std::nullopt;
        if (!found) {
            if (level == 0) return std::nullopt;
            continue;  // too little texture at this scale: the finer levels go on from the guess
        }
        dx = (found->X - here.X) / scale;
        dy = (found->Y - here.Y) / scale;
        if (level == 0) {
            const Likeness like = Compare(target, templ, *found, false);
            if (like.Residual > 24 || like.Correlation < MIN_FOLLOW_CORRELATION)
                return std::nullopt;
        }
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
    // Over a patch this small the map is affine to well under a hundredth of a pixel: each
    // sample is a step from the centre's, in the mip's own pixels.
    const float ox = (c.X + 0.5f) * scale - 0.5f, oy = (c.Y + 0.5f) * scale - 0.5f;
    const float ax = (right.X - c.X) * scale, ay = (right.Y - c.Y) * scale;  // per frame x
    const float bx = (down.X - c.X) * scale, by = (down.Y - c.Y) * scale;    // per frame y
    // The reference seen at whole frame pixels from the centre, reachX across and reachY down
    // each way, into a grid of (2 * reachX + 1) x (2 * reachY + 1).
    auto sampleGrid = [&](int reachX, int reachY, float* out) {
        const int width = 2 * reachX + 1;
        auto fill = [&](auto sample) {
            for (int y = -reachY; y <= reachY; ++y)
                for (int x = -reachX; x <= reachX; ++x)
                    out[(y + reachY) * width + x + reachX] =
                        sample(mip, ox + ax * static_cast<float>(x) + bx * static_cast<float>(y),
                               oy + ay * static_cast<float>(x) + by * static_cast<float>(y));
        };
        // Most patches lie well inside the picture: their samples need no clamping at its edges.
        const float spanX =
            std::abs(ax) * static_cast<float>(reachX) + std::abs(bx) * static_cast<float>(reachY);
        const float spanY =
            std::abs(ay) * static_cast<float>(reachX) + std::abs(by) * static_cast<float>(reachY);
        if (ox - spanX >= 0 && oy - spanY >= 0 && ox + spanX < mip.Width - 1 &&
            oy + spanY < mip.Height - 1)
            fill(SampleInside);
        else
            fill(Sample);
    };
    // One sample more all round, for the gradients.
    constexpr int WIDE = SIDE + 2;
    constexpr int REACH = PATCH_HALF + 1;
    float wide[WIDE * WIDE];
    // A camera moving while the frame is exposed smears it along the motion: the template is
    // smeared the same way, a mean of copies shifted along the stroke (one when still). The
    // copies are read between the samples of one grid, wider by the stroke: every sample of a
    // copy shares its fractions, so that reading it is as cheap as a shift.
    blur.X = std::clamp(blur.X, -2.0f * MAX_SMEAR_REACH, 2.0f * MAX_SMEAR_REACH);
    blur.Y = std::clamp(blur.Y, -2.0f * MAX_SMEAR_REACH, 2.0f * MAX_SMEAR_REACH);
    const float length = std::sqrt(blur.X * blur.X + blur.Y * blur.Y);
    const int taps =
        length < 1.5f ? 1 : std::min(MAX_BLUR_TAPS, static_cast<int>(std::ceil(length)) + 1);
    if (taps == 1) {
        sampleGrid(REACH, REACH, wide);
        return PatchOfWideGrid(wide);
    }
    const int reachX = REACH + 1 + static_cast<int>(std::ceil(0.5f * std::abs(blur.X)));
    const int reachY = REACH + 1 + static_cast<int>(std::ceil(0.5f * std::abs(blur.Y)));
    const int width = 2 * reachX + 1;
    float
        smeared[(2 * (REACH + 1 + MAX_SMEAR_REACH) + 1) * (2 * (REACH + 1 + MAX_SMEAR_REACH) + 1)];
    sampleGrid(reachX, reachY, smeared);
    // Each copy's top-left sample in the grid, and the fractions its samples share.
    const float* from[MAX_BLUR_TAPS];
    Float4 fx[MAX_BLUR_TAPS], fy[MAX_BLUR_TAPS];
    for (int k = 0; k < taps; ++k) {
        const float along = static_cast<float>(k) / static_cast<float>(taps - 1) - 0.5f;
        const float sx = along * blur.X, sy = along * blur.Y;
        const float wholeX = std::floor(sx), wholeY = std::floor(sy);
        fx[k] = Splat4(sx - wholeX);
        fy[k] = Splat4(sy - wholeY);
        from[k] = smeared + (reachY - REACH + static_cast<int>(wholeY)) * width + reachX - REACH +
                  static_cast<int>(wholeX);
    }
    const Float4 share = Splat4(1.0f / static_cast<float>(taps));
    for (int y = 0; y < WIDE; ++y)
        ForRow<WIDE>([&](int x) {
            Float4 sum{};
            for (int k = 0; k < taps; ++k) {
                const float* top = from[k] + y * width + x;
                const Float4 a = Load4(top), b = Load4(top + width);
                const Float4 upper = a + fx[k] * (Load4(top + 1) - a);
                const Float4 lower = b + fx[k] * (Load4(top + width + 1) - b);
                sum += upper + fy[k] * (lower - upper);
            }
            Store4(wide + y * WIDE + x, sum * share);
        });
    return PatchOfWideGrid(wide);
}

std::optional<Point2> AlignPatch(const GreyImage& frame, const Patch& patch, Point2 guess) {
    const Template templ(patch);
    if (!templ.Holds()) return std::nullopt;
    const std::optional<Point2> found = Align(frame, templ, guess, true, 12);
    if (!found) return std::nullopt;
    const Likeness like = Compare(frame, templ, *found, true);
    if (like.Residual > 20 || like.Correlation < MIN_ANCHOR_CORRELATION) return std::nullopt;
    const float dx = found->X - guess.X, dy = found->Y - guess.Y;
    if (dx * dx + dy * dy > 4.0f * PATCH_HALF * PATCH_HALF) return std::nullopt;
    return found;
}

}  // namespace engine::vision
