// Corner features of one picture: FAST-9 corners ranked by a Harris score and spread over a
// grid, each oriented by its intensity centroid and described by 256 binary intensity tests
// rotated to that orientation, so that a print is recognised however it is turned.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/vision/GreyImage.h"

namespace engine::vision {

// 256 bits of intensity comparisons.
using Descriptor = std::array<std::uint64_t, 4>;

// Bits that differ between two descriptors (0 to 256). Inline: the detector's inner loop.
inline int HammingDistance(const Descriptor& a, const Descriptor& b) {
    return std::popcount(a[0] ^ b[0]) + std::popcount(a[1] ^ b[1]) + std::popcount(a[2] ^ b[2]) +
           std::popcount(a[3] ^ b[3]);
}

struct Keypoint {
    float X = 0;  // on the picture it was found in
    float Y = 0;
    float Score = 0;  // Harris response, larger is stronger
    float Angle = 0;  // radians, direction of the intensity centroid
};

struct FeatureOptions {
    int FastThreshold = 16;  // grey levels a circle pixel must differ by
    int GridColumns = 8;     // the picture is cut into cells that each keep their best corners
    int GridRows = 6;
    int MaxFeatures = 300;  // at most this many in all, shared evenly by the cells
};

// Distance from the picture's edge inside which no feature is kept (the descriptor's reach).
inline constexpr int FEATURE_BORDER = 18;

// The strongest corners of image, spread over the grid, with their orientation.
std::vector<Keypoint> FindKeypoints(const GreyImage& image, const FeatureOptions& options);

// The descriptor of each keypoint, read from smoothed (image after Smooth).
std::vector<Descriptor> Describe(const GreyImage& smoothed, const std::vector<Keypoint>& keypoints);

// A feature seen at some level of a picture's pyramid, in the level-0 picture's coordinates.
struct Feature {
    Keypoint Point;  // X and Y scaled back to level 0
    Descriptor Bits{};
    int Level = 0;
};

// Features of image at each level of a pyramid shrinking by scaleStep (the first level is the
// picture itself), levels levels in all (fewer when a level would be too small to hold any),
// with up to perLevel features each.
std::vector<Feature> FindFeatures(const GreyImage& image, int levels, float scaleStep,
                                  const FeatureOptions& perLevel);

}  // namespace engine::vision
