// The image targets the tracker knows: for each, its name, its printed size and its grey
// reference picture, with the features of the picture over a pyramid of scales (what the
// detector matches a frame against) and the points the tracker follows. Built once at start;
// a plain value that can be copied or rebuilt from the same pictures anywhere (the browser
// builds its own in the detection worker).
#pragma once

#include <string>
#include <vector>

#include "engine/vision/Features.h"
#include "engine/vision/GreyImage.h"

namespace engine::vision {

// One printed target as the dataset gives it.
struct TargetPicture {
    std::string Name;
    float WidthMetres = 0;  // printed size
    float HeightMetres = 0;
    GreyImage Picture;  // the reference picture, 640 px on the long side
};

struct Target {
    std::string Name;
    float WidthMetres = 0;
    float HeightMetres = 0;
    GreyImage Picture;
    // The picture halved again and again (index 0 the picture itself), for the tracker's warped
    // templates at whatever scale the print is seen.
    std::vector<GreyImage> Mips;
    // Detector features over the pyramid of scales, in the picture's coordinates.
    std::vector<Feature> Features;
};

// Scales of the reference pyramid: level k is the picture times REFERENCE_SCALE_STEP^k.
inline constexpr int REFERENCE_LEVELS = 11;
inline constexpr float REFERENCE_SCALE_STEP = 0.8f;
inline constexpr int REFERENCE_FEATURES_PER_LEVEL = 150;

class TargetDatabase {
public:
    TargetDatabase() = default;
    // Builds every target's features. A target whose picture is empty is kept (its index stays
    // its place in the dataset) but has no features and is never found.
    explicit TargetDatabase(std::vector<TargetPicture> pictures);

    const std::vector<Target>& Targets() const { return targets; }
    int Size() const { return static_cast<int>(targets.size()); }
    // The index of the target with that name, or -1.
    int Find(const std::string& name) const;

private:
    std::vector<Target> targets;
};

}  // namespace engine::vision
