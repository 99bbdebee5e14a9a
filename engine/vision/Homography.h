// A plane-to-plane projective map (3x3, row major) between picture coordinates, its fit to
// point pairs, and the robust fit (RANSAC) that the detector and the tracker both use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::vision {

struct Point2 {
    float X = 0;
    float Y = 0;
};

// A point of the reference picture and where it is seen in the camera frame.
struct PointPair {
    Point2 Reference;
    Point2 Frame;
};

struct Homography {
    std::array<double, 9> M{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row major; identity by default

    // Where p lands; a point mapped to infinity lands far away rather than dividing by zero.
    Point2 Map(Point2 p) const;
    // The third coordinate before the division: positive in front of the camera.
    double Depth(Point2 p) const;
    Homography Inverse() const;
    // This map applied after other (this * other).
    Homography After(const Homography& other) const;
};

// The map that takes each Reference onto its Frame point with the least squared algebraic
// error, over coordinates normalised for conditioning; nothing for fewer than four pairs or a
// degenerate set (collinear points).
std::optional<Homography> FitHomography(std::span<const PointPair> pairs);

struct RobustFit {
    Homography Map;
    std::vector<int> Inliers;  // indices into the pairs, ascending
};

// RANSAC: samples of four pairs (drawn by a generator seeded with seed, so that the same input
// gives the same answer), the map with the most pairs within threshold pixels (measured in the
// frame), refitted on those. Nothing when no sample gives at least minInliers.
std::optional<RobustFit> FitHomographyRobust(std::span<const PointPair> pairs, double threshold,
                                             int minInliers, int maxIterations, std::uint32_t seed);

// The four corners of a width x height reference picture (the outer edges of its corner
// pixels; pixel centres are at whole coordinates) in the order top-left, top-right,
// bottom-right, bottom-left, as the map places them.
std::array<Point2, 4> MapCorners(const Homography& map, int width, int height);

// Whether the mapped picture of width x height is a plausible view of a flat print in a frame
// of frameWidth x frameHeight: in front of the camera, convex and not mirrored, large enough
// to hold features, not absurdly stretched, and not mostly beyond the frame.
bool IsPlausibleView(const Homography& map, int width, int height, int frameWidth, int frameHeight);

}  // namespace engine::vision
