/*
 * Finds corners in a grey picture and turns each into a 256-bit descriptor. FindFeatures runs the
 * chain once per pyramid level: FindKeypoints picks and orients corners on the plain level
 * picture, Describe compares pixel pairs on its smoothed copy, and the positions are then scaled
 * back to the full picture. Describe has to come before that scaling, as it reads pixels at the
 * keypoint's own level. The pixel reads have no bounds checks and rely on FEATURE_BORDER keeping
 * keypoints away from the edges. The table of test pairs is built on first use and shared by later
 * calls.
 */
#include "engine/vision/Features.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace engine::vision {
namespace {

// The 16 pixels of the radius-3 Bresenham circle, clockwise from the top.
constexpr int CIRCLE[16][2] = {{0, -3}, {1, -3},  {2, -2},  {3, -1}, {3, 0},  {3, 1},
                               {2, 2},  {1, 3},   {0, 3},   {-1, 3}, {-2, 2}, {-3, 1},
                               {-3, 0}, {-3, -1}, {-2, -2}, {-1, -3}};

// Whether 9 contiguous bits of the 16-bit ring are set.
bool HasArc(std::uint32_t ring) {
    // The ring is written twice in a row so that an arc across the seam becomes one plain run:
    // bits 12 to 15 and 0 to 4 turn into bits 12 to 20.
    std::uint32_t m = ring | (ring << 16);
    std::uint32_t run = m;
    // After the loop, bit i of run survives only if bits i to i + 8 of m are all set.
    for (int i = 1; i < 9; ++i) run &= m >> i;
    return run != 0;
}

// Harris response over a 7x7 window of Sobel gradients around (x, y).
float HarrisScore(const GreyImage& image, int x, int y) {
    // The window and its gradients reach four pixels from (x, y), which the caller must keep
    // inside the picture.
    double xx = 0, yy = 0, xy = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        const std::uint8_t* above = image.Row(y + dy - 1);
        const std::uint8_t* row = image.Row(y + dy);
        const std::uint8_t* below = image.Row(y + dy + 1);
        for (int dx = -3; dx <= 3; ++dx) {
            const int c = x + dx;
            const int gx = (above[c + 1] - above[c - 1]) + 2 * (row[c + 1] - row[c - 1]) +
                           (below[c + 1] - below[c - 1]);
            const int gy = (below[c - 1] + 2 * below[c] + below[c + 1]) -
                           (above[c - 1] + 2 * above[c] + above[c + 1]);
            xx += gx * gx;
            yy += gy * gy;
            xy += gx * gy;
        }
    }
    // Averages over the 49 pixels of the window and takes the gradients as a quarter of the Sobel
    // sums, which squares to 16.
    const double scale = 1.0 / (49.0 * 16.0);
    xx *= scale;
    yy *= scale;
    xy *= scale;
    // Large only when the gradients vary in both directions. On a straight edge xx * yy equals xy
    // * xy and the result is negative; on a flat patch it is zero. FindKeypoints drops both.
    return static_cast<float>(xx * yy - xy * xy - 0.04 * (xx + yy) * (xx + yy));
}

constexpr int PATCH_RADIUS = 15;

// Direction from the point to the centroid of the intensities in the patch's circle.
float CentroidAngle(const GreyImage& image, int x, int y) {
    long m10 = 0, m01 = 0;
    for (int dy = -PATCH_RADIUS; dy <= PATCH_RADIUS; ++dy) {
        // Half the width of the circle on this row: 15 at dy = 0, and 12 at dy = 9, since 225 - 81
        // = 144. A round patch covers the same area however the print is turned, which a square
        // one would not.
        const int reach = static_cast<int>(std::sqrt(PATCH_RADIUS * PATCH_RADIUS - dy * dy));
        const std::uint8_t* row = image.Row(y + dy);
        for (int dx = -reach; dx <= reach; ++dx) {
            const int v = row[x + dx];
            m10 += dx * v;
            m01 += dy * v;
        }
    }
    // Rows run downwards, so the angle grows from x to the right towards y down, the same sense in
    // which Patterns turns its pairs. An even patch has both sums at zero and gets angle 0.
    return static_cast<float>(std::atan2(static_cast<double>(m01), static_cast<double>(m10)));
}

// The 256 test pairs, drawn once from a fixed seed (Gaussian around the centre, kept inside
// the patch's circle), and their copies turned to each of ANGLE_STEPS orientations.
constexpr int ANGLE_STEPS = 30;
// Two offsets from the keypoint, in whole pixels, whose grey levels are compared for one
// descriptor bit.
struct TestPair {
    std::int8_t X1, Y1, X2, Y2;
};
using Pattern = std::array<TestPair, 256>;

// Bit i of two descriptors can be compared only if both used the same pair i, so the seed, the
// order of the draws and the rejection rules all belong to the descriptor's format. Changing one
// of them makes descriptors from before and after incomparable. The table is a function-local
// static, so the language builds it once even if several threads ask for it together.
const std::array<Pattern, ANGLE_STEPS>& Patterns() {
    static const std::array<Pattern, ANGLE_STEPS> patterns = [] {
        // mt19937's sequence is fixed by the standard; the distributions are not, so the
        // Gaussian is made here (Box-Muller) and every build draws the same tests.
        std::mt19937 random(0x52564b31u);
        // The half keeps the value strictly between 0 and 1, so the logarithm below stays finite.
        auto uniform = [&] { return (random() + 0.5) / 4294967296.0; };
        const double sigma = 31.0 / 5.0;
        auto point = [&](double& x, double& y) {
            // Draws again until the point is within 13.5 pixels. Rounding after a turn adds at
            // most about 0.71, so every turned point stays inside the radius of 15 and well within
            // FEATURE_BORDER.
            do {
                const double r = sigma * std::sqrt(-2.0 * std::log(uniform()));
                const double a = 2.0 * 3.14159265358979 * uniform();
                x = r * std::cos(a);
                y = r * std::sin(a);
            } while (x * x + y * y > (PATCH_RADIUS - 1.5) * (PATCH_RADIUS - 1.5));
        };
        std::array<std::array<double, 4>, 256> base{};
        for (auto& p : base) {
            // Points at least 2 apart differ by 1.41 or more along one axis at any turn, so they
            // never round to the same pixel, where the test would always give 0.
            do {
                point(p[0], p[1]);
                point(p[2], p[3]);
            } while (std::hypot(p[0] - p[2], p[1] - p[3]) < 2.0);
        }
        std::array<Pattern, ANGLE_STEPS> out{};
        for (int s = 0; s < ANGLE_STEPS; ++s) {
            // Pattern s is turned by s * 12 degrees.
            const double a = 2.0 * 3.14159265358979 * s / ANGLE_STEPS;
            const double c = std::cos(a), sn = std::sin(a);
            for (int i = 0; i < 256; ++i) {
                const auto& p = base[static_cast<std::size_t>(i)];
                auto turn = [&](double x, double y, std::int8_t& ox, std::int8_t& oy) {
                    // Each copy is turned from the unrounded base, so rounding errors don't build
                    // up from one orientation to the next.
                    ox = static_cast<std::int8_t>(std::lround(c * x - sn * y));
                    oy = static_cast<std::int8_t>(std::lround(sn * x + c * y));
                };
                TestPair& t = out[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)];
                turn(p[0], p[1], t.X1, t.Y1);
                turn(p[2], p[3], t.X2, t.Y2);
            }
        }
        return out;
    }();
    return patterns;
}

}  // namespace

std::vector<Keypoint> FindKeypoints(const GreyImage& image, const FeatureOptions& options) {
    const int w = image.Width;
    const int h = image.Height;
    const int border = FEATURE_BORDER;
    // Nothing lies inside the border unless both sides are longer than 36 pixels.
    if (w <= 2 * border || h <= 2 * border) return {};
    int offsets[16];
    // Offsets into the flat pixel array: the ring pixel (1, -3) in a picture 640 wide is -3 * 640
    // + 1 = -1919. They hold for this width only.
    for (int i = 0; i < 16; ++i) offsets[i] = CIRCLE[i][1] * w + CIRCLE[i][0];
    const int t = options.FastThreshold;

    // FAST-9 candidates with a cheap strength (how far the circle's pixels pass the threshold)
    // on a map, for a 3x3 non-maximum suppression; only the survivors get a Harris score.
    std::vector<float> score(static_cast<std::size_t>(w) * h, 0.0f);
    std::vector<int> candidates;
    std::vector<std::uint8_t> maybe(static_cast<std::size_t>(w));
    for (int y = border; y < h - border; ++y) {
        const std::uint8_t* row = image.Row(y);
        // Of pixels 0, 4, 8 and 12 an arc of nine holds at least two: a branch-free pass over
        // the row (which the compiler turns into vector code) marks the pixels worth the test.
        const std::uint8_t* n = row - 3 * w;
        const std::uint8_t* s = row + 3 * w;
        for (int x = border; x < w - border; ++x) {
            const int c = row[x];
            const int hi = c + t;
            const int lo = c - t;
            const int a = n[x], b = row[x + 3], d = s[x], e = row[x - 3];
            const int brighter = (a > hi) + (b > hi) + (d > hi) + (e > hi);
            const int darker = (a < lo) + (b < lo) + (d < lo) + (e < lo);
            maybe[static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((brighter >= 2) | (darker >= 2));
        }
        for (int x = border; x < w - border; ++x) {
            // The mark only says that an arc is possible; HasArc decides.
            if (!maybe[static_cast<std::size_t>(x)]) continue;
            const std::uint8_t* p = row + x;
            const int c = *p;
            const int hi = c + t;
            const int lo = c - t;
            std::uint32_t up = 0, down = 0;
            int strength = 0;
            for (int i = 0; i < 16; ++i) {
                const int v = p[offsets[i]];
                up |= static_cast<std::uint32_t>(v > hi) << i;
                down |= static_cast<std::uint32_t>(v < lo) << i;
                // Counts only what exceeds the threshold: a difference of 40 at threshold 16 adds
                // 24.
                strength += std::max(0, std::abs(v - c) - t);
            }
            if (!HasArc(up) && !HasArc(down)) continue;
            // Zero on the map means no corner, so a candidate's score has to stay above it.
            score[static_cast<std::size_t>(y) * w + x] = static_cast<float>(strength + 1);
            candidates.push_back(y * w + x);
        }
    }

    const int columns = std::max(1, options.GridColumns);
    const int rows = std::max(1, options.GridRows);
    std::vector<std::vector<Keypoint>> cells(static_cast<std::size_t>(columns * rows));
    // Suppression needs the finished map, because a candidate's neighbours below and to the right
    // are scored after it.
    for (int index : candidates) {
        const int x = index % w;
        const int y = index / w;
        const float s = score[static_cast<std::size_t>(index)];
        bool peak = true;
        for (int dy = -1; dy <= 1 && peak; ++dy)
            for (int dx = -1; dx <= 1 && peak; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const float other = score[static_cast<std::size_t>(index + dy * w + dx)];
                // Ties go to the first in reading order.
                peak = other < s || (other == s && (dy > 0 || (dy == 0 && dx > 0)));
            }
        if (!peak) continue;
        const float harris = HarrisScore(image, x, y);
        if (harris <= 0) continue;
        // Maps the area inside the border onto the grid: with width 640 and 8 columns, x = 320
        // gives 302 * 8 / 604 = column 4.
        const int cx = std::min(columns - 1, (x - border) * columns / (w - 2 * border));
        const int cy = std::min(rows - 1, (y - border) * rows / (h - 2 * border));
        cells[static_cast<std::size_t>(cy * columns + cx)].push_back(
            {static_cast<float>(x), static_cast<float>(y), harris, 0});
    }

    // Each cell keeps its share; what a sparse cell leaves goes to the strongest of the rest.
    const int share = std::max(1, options.MaxFeatures / (columns * rows));
    std::vector<Keypoint> kept;
    std::vector<Keypoint> rest;
    auto stronger = [](const Keypoint& a, const Keypoint& b) { return a.Score > b.Score; };
    for (std::vector<Keypoint>& cell : cells) {
        std::sort(cell.begin(), cell.end(), stronger);
        for (std::size_t i = 0; i < cell.size(); ++i)
            (static_cast<int>(i) < share ? kept : rest).push_back(cell[i]);
    }
    // The subtraction below is unsigned and would wrap round if kept were already larger than
    // MaxFeatures.
    if (static_cast<int>(kept.size()) < options.MaxFeatures) {
        const std::size_t more =
            std::min(rest.size(), static_cast<std::size_t>(options.MaxFeatures) - kept.size());
        std::sort(rest.begin(), rest.end(), stronger);  // the cells' sort again: less code
        kept.insert(kept.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(more));
    }
    // Angles are worked out last, for the survivors only. The result runs cell by cell with the
    // extras at the end, so it isn't sorted by score as a whole.
    for (Keypoint& k : kept)
        k.Angle = CentroidAngle(image, static_cast<int>(k.X), static_cast<int>(k.Y));
    return kept;
}

std::vector<Descriptor> Describe(const GreyImage& smoothed,
                                 const std::vector<Keypoint>& keypoints) {
    // Each keypoint must lie at least FEATURE_BORDER inside this same picture, in its own pixel
    // coordinates.
    const auto& patterns = Patterns();
    std::vector<Descriptor> out(keypoints.size());
    const int w = smoothed.Width;
    for (std::size_t k = 0; k < keypoints.size(); ++k) {
        const Keypoint& p = keypoints[k];
        const double turn = p.Angle / (2.0 * 3.14159265358979) * ANGLE_STEPS;
        // The angle may be negative, and so may the remainder in C++; adding ANGLE_STEPS brings it
        // into range. An angle of -0.628 gives step -3, which becomes 27.
        const int step =
            ((static_cast<int>(std::lround(turn)) % ANGLE_STEPS) + ANGLE_STEPS) % ANGLE_STEPS;
        const Pattern& pattern = patterns[static_cast<std::size_t>(step)];
        const std::uint8_t* centre = smoothed.Row(static_cast<int>(p.Y)) + static_cast<int>(p.X);
        Descriptor bits{};
        for (int i = 0; i < 256; ++i) {
            const TestPair& t = pattern[static_cast<std::size_t>(i)];
            const bool less = centre[t.Y1 * w + t.X1] < centre[t.Y2 * w + t.X2];
            // The upper bits of i choose the word and the lower six the bit: test 70 goes to word
            // 1, bit 6. Equal grey levels leave the bit at 0.
            bits[static_cast<std::size_t>(i >> 6)] |= static_cast<std::uint64_t>(less) << (i & 63);
        }
        out[k] = bits;
    }
    return out;
}

std::vector<Feature> FindFeatures(const GreyImage& image, int levels, float scaleStep,
                                  const FeatureOptions& perLevel) {
    std::vector<Feature> features;
    float scale = 1.0f;
    for (int level = 0; level < levels; ++level) {
        // Sizes come from the full picture and not from the level before, so rounding doesn't add
        // up.
        const int w = static_cast<int>(std::lround(image.Width * scale));
        const int h = static_cast<int>(std::lround(image.Height * scale));
        // Leaves room for at least a few pixels inside the border. Stopping altogether is right
        // for a shrinking pyramid, whose later levels are smaller still.
        if (w <= 2 * FEATURE_BORDER + 8 || h <= 2 * FEATURE_BORDER + 8) break;
        const GreyImage levelImage = level == 0 ? image : Resize(image, w, h);
        const std::vector<Keypoint> keypoints = FindKeypoints(levelImage, perLevel);
        // Corners are sought on the unsmoothed level, but single-pixel comparisons are sensitive
        // to noise, so the descriptor reads the smoothed one.
        const std::vector<Descriptor> bits = Describe(Smooth(levelImage), keypoints);
        // Pixel centres line up: level pixel x covers level-0 pixels around (x + 0.5) * back - 0.5.
        const float backX = static_cast<float>(image.Width) / w;
        const float backY = static_cast<float>(image.Height) / h;
        for (std::size_t i = 0; i < keypoints.size(); ++i) {
            Keypoint p = keypoints[i];
            // At half size backX is 2, and x = 100 becomes 100.5 * 2 - 0.5 = 200.5, midway between
            // the two pixels it covers. The angle and score stay as measured on the level.
            p.X = (p.X + 0.5f) * backX - 0.5f;
            p.Y = (p.Y + 0.5f) * backY - 0.5f;
            features.push_back({p, bits[i], level});
        }
        scale *= scaleStep;
    }
    return features;
}

}  // namespace engine::vision
