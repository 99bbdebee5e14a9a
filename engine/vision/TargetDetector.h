// Finds which targets of the database one camera frame shows, and where: features of the
// frame matched against the database's, then a robust homography per target. It needs nothing
// but the database and the frame, and its inputs and outputs are plain values, so it can run
// on another thread or in another module (the browser's detection worker) while the tracker
// goes on with later frames.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/vision/GreyImage.h"
#include "engine/vision/Homography.h"
#include "engine/vision/TargetDatabase.h"

namespace engine::vision {

// One target found in one frame. Trivially copyable: a list of them can be sent as raw bytes.
struct Detection {
    std::int32_t Target = 0;   // index in the database
    std::int32_t Frame = 0;    // the number of the frame it was found in, as the caller gave it
    std::int32_t Inliers = 0;  // matches that agree with the map
    std::int32_t Matches = 0;  // matches tried for this target
    Homography Map;            // reference picture pixels -> frame pixels
};
static_assert(std::is_trivially_copyable_v<Detection>);

struct DetectorOptions {
    int FrameLevels = 2;  // pyramid of the frame, for prints seen larger than the reference
    float FrameScaleStep = 0.8f;
    int FrameFeatures = 600;  // over all levels
    int MaxDistance = 72;     // of 256 bits, for a match to count at all
    float Ratio = 0.9f;       // best must beat the best from another place by this
    float SamePlace = 12;     // reference pixels within which two features are one place
    double Threshold = 3.0;   // pixels, RANSAC
    int MinInliers = 15;
    int MaxIterations = 600;
};

// Bit i set: look for target i. ALL_TARGETS looks for every one.
inline constexpr std::uint32_t ALL_TARGETS = 0xffffffffu;

class TargetDetector {
public:
    // The database must outlive the detector.
    TargetDetector(const TargetDatabase& database, DetectorOptions options = {});

    // The targets of wanted found in frame (a grey frame of any size), tagged with frameNumber;
    // at most one detection a target.
    std::vector<Detection> Detect(const GreyImage& frame, std::int32_t frameNumber,
                                  std::uint32_t wanted = ALL_TARGETS) const;

private:
    // A target's descriptors side by side, and where each lies on its picture.
    struct TargetBits {
        std::vector<Descriptor> Bits;
        std::vector<Point2> Points;
    };

    const TargetDatabase& database;
    DetectorOptions options;
    std::vector<TargetBits> targetBits;
};

}  // namespace engine::vision
