#include "engine/vision/Homography.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::vision {
namespace {

// Solves the n x n system a * x = b in place by Gaussian elimination with partial pivoting;
// false when the matrix is singular.
template <int N>
bool Solve(std::array<std::array<double, N + 1>, N>& a, std::array<double, N>& x) {
    for (int c = 0; c < N; ++c) {
        int pivot = c;
        for (int r = c + 1; r < N; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
        if (std::abs(a[pivot][c]) < 1e-12) return false;
        std::swap(a[c], a[pivot]);
        for (int r = c + 1; r < N; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k <= N; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = N - 1; r >= 0; --r) {
        double sum = a[r][N];
        for (int k = r + 1; k < N; ++k) sum -= a[r][k] * x[k];
        x[r] = sum / a[r][r];
    }
    return true;
}

// Moves the points' centroid to the origin and their mean distance to sqrt(2).
struct Normaliser {
    double Cx = 0, Cy = 0, S = 1;
    static Normaliser Of(std::span<const PointPair> pairs, bool frame) {
        Normaliser n;
        for (const PointPair& p : pairs) {
            const Point2 q = frame ? p.Frame : p.Reference;
            n.Cx += q.X;
            n.Cy += q.Y;
        }
        n.Cx /= pairs.size();
        n.Cy /= pairs.size();
        double mean = 0;
        for (const PointPair& p : pairs) {
            const Point2 q = frame ? p.Frame : p.Reference;
            const double dx = q.X - n.Cx, dy = q.Y - n.Cy;
            mean += std::sqrt(dx * dx + dy * dy);
        }
        mean /= pairs.size();
        n.S = mean > 1e-9 ? std::sqrt(2.0) / mean : 1.0;
        return n;
    }
    Homography Matrix() const { return {{S, 0, -S * Cx, 0, S, -S * Cy, 0, 0, 1}}; }
};

// A small fast generator for the samples (a mersenne twister's seeding costs more than a whole
// fit of a frame with few matches).
struct SplitMix {
    std::uint64_t State;
    std::uint32_t operator()() {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
};

// Whether the map takes the pair's reference point within threshold pixels of its frame point
// (squared distances: no root in RANSAC's inner loop).
bool Agrees(const Homography& h, const PointPair& p, double threshold) {
    const Point2 q = h.Map(p.Reference);
    const double dx = q.X - p.Frame.X, dy = q.Y - p.Frame.Y;
    return dx * dx + dy * dy < threshold * threshold;
}

double Cross(Point2 o, Point2 a, Point2 b) {
    return static_cast<double>(a.X - o.X) * (b.Y - o.Y) -
           static_cast<double>(a.Y - o.Y) * (b.X - o.X);
}

}  // namespace

Point2 Homography::Map(Point2 p) const {
    const double w = M[6] * p.X + M[7] * p.Y + M[8];
    const double safe = std::abs(w) < 1e-12 ? (w < 0 ? -1e-12 : 1e-12) : w;
    return {static_cast<float>((M[0] * p.X + M[1] * p.Y + M[2]) / safe),
            static_cast<float>((M[3] * p.X + M[4] * p.Y + M[5]) / safe)};
}

double Homography::Depth(Point2 p) const { return M[6] * p.X + M[7] * p.Y + M[8]; }

Homography Homography::Inverse() const {
    const auto& m = M;
    const double a = m[4] * m[8] - m[5] * m[7];
    const double b = m[5] * m[6] - m[3] * m[8];
    const double c = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * a + m[1] * b + m[2] * c;
    const double inv = std::abs(det) < 1e-300 ? 0.0 : 1.0 / det;
    return {{a * inv, (m[2] * m[7] - m[1] * m[8]) * inv, (m[1] * m[5] - m[2] * m[4]) * inv, b * inv,
             (m[0] * m[8] - m[2] * m[6]) * inv, (m[2] * m[3] - m[0] * m[5]) * inv, c * inv,
             (m[1] * m[6] - m[0] * m[7]) * inv, (m[0] * m[4] - m[1] * m[3]) * inv}};
}

Homography Homography::After(const Homography& other) const {
    Homography r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += M[3 * i + k] * other.M[3 * k + j];
            r.M[3 * i + j] = sum;
        }
    return r;
}

std::optional<Homography> FitHomography(std::span<const PointPair> pairs) {
    if (pairs.size() < 4) return std::nullopt;
    const Normaliser from = Normaliser::Of(pairs, false);
    const Normaliser to = Normaliser::Of(pairs, true);
    // Normal equations of the eight unknowns with h33 = 1. Each pair gives the rows
    // (x, y, 1, 0, 0, 0, -ux, -uy | u) and (0, 0, 0, x, y, 1, -vx, -vy | v): the sums of their
    // products are gathered by kind (the 3x3 block of x, y, 1 is the same for both rows) and
    // the symmetric matrix filled in afterwards.
    double xx = 0, xy = 0, yy = 0, sx = 0, sy = 0, n = 0;
    // Sums against the last three columns: (-ux, -uy, u) and (-vx, -vy, v).
    std::array<std::array<double, 3>, 3> xu{}, xv{};  // x, y, 1 times each
    double uu[3][3] = {}, vv[3][3] = {};              // among themselves, upper triangle
    for (const PointPair& p : pairs) {
        const double x = (p.Reference.X - from.Cx) * from.S;
        const double y = (p.Reference.Y - from.Cy) * from.S;
        const double u = (p.Frame.X - to.Cx) * to.S;
        const double v = (p.Frame.Y - to.Cy) * to.S;
        xx += x * x, xy += x * y, yy += y * y, sx += x, sy += y, n += 1;
        const double base[3] = {x, y, 1};
        const double tu[3] = {-u * x, -u * y, u};
        const double tv[3] = {-v * x, -v * y, v};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                xu[i][j] += base[i] * tu[j];
                xv[i][j] += base[i] * tv[j];
                if (j >= i) {
                    uu[i][j] += tu[i] * tu[j];
                    vv[i][j] += tv[i] * tv[j];
                }
            }
    }
    std::array<std::array<double, 9>, 8> a{};
    const double block[3][3] = {{xx, xy, sx}, {xy, yy, sy}, {sx, sy, n}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            a[i][j] = a[3 + i][3 + j] = block[i][j];
            // Columns 6, 7 and the right-hand side 8.
            a[i][6 + j] = xu[i][j];
            a[3 + i][6 + j] = xv[i][j];
        }
    }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const double both = i <= j ? uu[i][j] + vv[i][j] : uu[j][i] + vv[j][i];
            a[6 + i][6 + j] = both;
        }
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) {
            a[6 + k][i] = xu[i][k];
            a[6 + k][3 + i] = xv[i][k];
        }
    std::array<double, 8> h{};
    if (!Solve<8>(a, h)) return std::nullopt;
    const Homography normalised{{h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], 1.0}};
    Homography result = to.Matrix().Inverse().After(normalised).After(from.Matrix());
    const double scale = result.M[8];
    if (std::abs(scale) < 1e-12) return std::nullopt;
    for (double& v : result.M) v /= scale;
    for (double v : result.M)
        if (!std::isfinite(v)) return std::nullopt;
    return result;
}

std::optional<RobustFit> FitHomographyRobust(std::span<const PointPair> pairs, double threshold,
                                             int minInliers, int maxIterations,
                                             std::uint32_t seed) {
    const int n = static_cast<int>(pairs.size());
    if (n < std::max(4, minInliers)) return std::nullopt;
    SplitMix random{seed};
    std::optional<Homography> best;
    int bestCount = 0;
    int iterations = maxIterations;
    std::array<PointPair, 4> sample;
    for (int it = 0; it < iterations; ++it) {
        std::array<int, 4> pick{};
        for (int k = 0; k < 4; ++k) {
            bool repeated = true;
            while (repeated) {
                pick[k] = static_cast<int>(random() % static_cast<std::uint32_t>(n));
                repeated = std::find(pick.begin(), pick.begin() + k, pick[k]) != pick.begin() + k;
            }
            sample[k] = pairs[pick[k]];
        }
        // Three collinear points give no unique map.
        bool degenerate = false;
        for (int a = 0; a < 4 && !degenerate; ++a)
            for (int b = a + 1; b < 4 && !degenerate; ++b)
                for (int c = b + 1; c < 4 && !degenerate; ++c)
                    degenerate =
                        std::abs(Cross(sample[a].Reference, sample[b].Reference,
                                       sample[c].Reference)) < 1.0 ||
                        std::abs(Cross(sample[a].Frame, sample[b].Frame, sample[c].Frame)) < 1.0;
        if (degenerate) continue;
        const std::optional<Homography> h = FitHomography(sample);
        if (!h) continue;
        int count = 0;
        for (const PointPair& p : pairs)
            if (Agrees(*h, p, threshold)) ++count;
        if (count > bestCount) {
            bestCount = count;
            best = h;
            // Enough samples for a 99 % chance of one clean sample at this inlier share.
            const double share = static_cast<double>(count) / n;
            const double clean = std::pow(share, 4);
            if (clean > 0.999999) {
                iterations = it + 1;
            } else if (clean > 0) {
                iterations =
                    std::min(maxIterations,
                             static_cast<int>(std::ceil(std::log(0.01) / std::log(1 - clean))) + 1);
            }
        }
    }
    if (!best || bestCount < minInliers) return std::nullopt;
    // Refit on the inliers twice: the refined map may gather a few more.
    RobustFit fit{*best, {}};
    for (int round = 0; round < 2; ++round) {
        std::vector<int> inliers;
        std::vector<PointPair> kept;
        for (int i = 0; i < n; ++i)
            if (Agrees(fit.Map, pairs[i], threshold)) {
                inliers.push_back(i);
                kept.push_back(pairs[i]);
            }
        if (static_cast<int>(inliers.size()) < minInliers) break;
        const std::optional<Homography> refined = FitHomography(kept);
        if (!refined) break;
        fit.Inliers = std::move(inliers);
        fit.Map = *refined;
    }
    fit.Inliers.clear();
    for (int i = 0; i < n; ++i)
        if (Agrees(fit.Map, pairs[i], threshold)) fit.Inliers.push_back(i);
    if (static_cast<int>(fit.Inliers.size()) < minInliers) return std::nullopt;
    return fit;
}

std::array<Point2, 4> MapCorners(const Homography& map, int width, int height) {
    // Pixel centres sit at whole coordinates, so the picture's edges are half a pixel out.
    const float l = -0.5f, t = -0.5f;
    const float r = static_cast<float>(width) - 0.5f;
    const float b = static_cast<float>(height) - 0.5f;
    return {map.Map({l, t}), map.Map({r, t}), map.Map({r, b}), map.Map({l, b})};
}

bool IsPlausibleView(const Homography& map, int width, int height, int frameWidth,
                     int frameHeight) {
    const float w = static_cast<float>(width) - 0.5f;
    const float h = static_cast<float>(height) - 0.5f;
    const Point2 source[4] = {{-0.5f, -0.5f}, {w, -0.5f}, {w, h}, {-0.5f, h}};
    for (const Point2& p : source)
        if (map.Depth(p) <= 0) return false;
    const std::array<Point2, 4> c = MapCorners(map, width, height);
    // Clockwise on screen (y down), as the reference itself, at every corner: convex, not mirrored.
    for (int i = 0; i < 4; ++i)
        if (Cross(c[i], c[(i + 1) % 4], c[(i + 2) % 4]) <= 0) return false;
    const double area = 0.5 * (Cross(c[0], c[1], c[2]) + Cross(c[0], c[2], c[3]));
    if (area < 600) return false;
    double shortest = 1e300, longest = 0;
    for (int i = 0; i < 4; ++i) {
        const double side = std::hypot(c[(i + 1) % 4].X - c[i].X, c[(i + 1) % 4].Y - c[i].Y);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    if (shortest < 12 || longest > 12 * shortest) return false;
    // Opposite sides of a print seen at up to ~75 degrees of tilt differ by a bounded factor.
    for (int i = 0; i < 2; ++i) {
        const double a = std::hypot(c[i + 1].X - c[i].X, c[i + 1].Y - c[i].Y);
        const double b = std::hypot(c[(i + 3) % 4].X - c[i + 2].X, c[(i + 3) % 4].Y - c[i + 2].Y);
        if (std::max(a, b) > 5 * std::min(a, b)) return false;
    }
    const double fw = frameWidth;
    const double fh = frameHeight;
    for (const Point2& p : c)
        if (p.X < -2 * fw || p.X > 3 * fw || p.Y < -2 * fh || p.Y > 3 * fh) return false;
    return true;
}

}  // namespace engine::vision
