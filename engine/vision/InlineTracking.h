// Detection and tracking on one thread, for the desktop, the headless player and the tools:
// each frame a detection is made first when the tracker wants one (every frame while nothing
// is held, every few frames while some targets are), then the tracker takes the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vision/TargetDetector.h"
#include "engine/vision/TargetTracker.h"

namespace engine::vision {

struct InlineOptions {
    // While a target is held, the others are looked for on one frame in this many.
    int DetectEvery = 4;
    DetectorOptions Detector;
    TrackerOptions Tracker;
};

class InlineTracking {
public:
    InlineTracking(std::shared_ptr<const TargetDatabase> database, CameraModel camera,
                   InlineOptions options = {});

    // One frame, numbered by this object from 0; see TargetTracker::Track.
    const std::vector<TargetState>& Track(const GreyImage& frame, double seconds,
                                          const glm::quat& attitude = {1, 0, 0, 0});
    // Whether the last Track ran a detection.
    bool Detected() const { return detected; }
    const TargetTracker& Tracker() const { return tracker; }

private:
    std::shared_ptr<const TargetDatabase> database;
    InlineOptions options;
    TargetDetector detector;
    TargetTracker tracker;
    std::int32_t frameNumber = 0;
    int sinceDetection = 0;
    bool detected = false;
};

}  // namespace engine::vision
