/*
 * Runs detection, when due, and tracking in sequence on the caller's thread, carrying the frame
 * number and detection count from call to call.
 */
#include "engine/vision/InlineTracking.h"

namespace engine::vision {

InlineTracking::InlineTracking(std::shared_ptr<const TargetDatabase> database, CameraModel camera,
                               InlineOptions options)
    : database(database),
      options(options),
      detector(*database, options.Detector),
      tracker(database, camera, options.Tracker) {}

const std::vector<TargetState>& InlineTracking::Track(const GreyImage& frame, double seconds,
                                                      const glm::quat& attitude) {
    const std::uint32_t wanted = tracker.WantedTargets();
    ++sinceDetection;
    // With DetectEvery 4 and a target held throughout, a detection on frame 0 is followed by one
    // on frame 4.
    detected = wanted != 0 && (!tracker.HoldsAny() || sinceDetection >= options.DetectEvery);
    if (detected) {
        sinceDetection = 0;
        const std::vector<Detection> found = detector.Detect(frame, frameNumber, wanted);
        tracker.AddDetections(found);
    }
    // The post-increment gives the tracker the same number the detector had.
    return tracker.Track(frame, frameNumber++, seconds, attitude);
}

}  // namespace engine::vision
