// Follows the database's targets from camera frame to camera frame. Detections (made on this
// frame or on one a few frames old, by a TargetDetector anywhere) start a target; the tracker
// carries each to the present through the frames it kept, then holds it every frame by
// following its points and aligning them again against the reference picture warped into the
// frame. A target lost by the picture stays EXTENDED_TRACKED for a while, moved by the
// gyroscope's attitude, then has NO_POSE.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/vision/CameraPose.h"
#include "engine/vision/Homography.h"
#include "engine/vision/Klt.h"
#include "engine/vision/OneEuroFilter.h"
#include "engine/vision/TargetDatabase.h"
#include "engine/vision/TargetDetector.h"

namespace engine::vision {

// The AR kit's status numbers.
enum class TrackingStatus { NO_POSE = 0, DETECTED = 2, TRACKED = 3, EXTENDED_TRACKED = 4 };

// The name as the AR kit writes it ("EXTENDED_TRACKED").
const char* TrackingStatusName(TrackingStatus status);

// One target after a frame.
struct TargetState {
    int Target = 0;  // index in the database
    TrackingStatus Status = TrackingStatus::NO_POSE;
    // The rest holds while Status is not NO_POSE.
    Homography Map;                 // reference picture -> frame pixels
    std::array<Point2, 4> Corners;  // the picture's top-left, top-right, bottom-right, bottom-left
    TargetPose RawPose;             // from this frame's map alone
    TargetPose Pose;                // RawPose through the One-Euro filter: what is shown
    int Points = 0;                 // points that held in this frame
};

struct TrackerOptions {
    int MaxPoints = 60;      // followed a target
    int RefillBelow = 45;    // new points are taken from the reference below this many
    float LostShare = 0.4f;  // lost when fewer of the followed points stay inliers
    int MinInliers = 15;
    double Threshold = 3.0;        // pixels, RANSAC
    double ExtendedSeconds = 1.5;  // how long a lost target is held by the gyroscope
    int KeptFrames = 12;           // how old a detection may be and still be carried forward
    int PyramidLevels = 3;
};

class TargetTracker {
public:
    // camera: the size of the frames to come and the field of view across their long side.
    TargetTracker(std::shared_ptr<const TargetDatabase> database, CameraModel camera,
                  TrackerOptions options = {});

    // Detections made on frames already given to Track (or on the next one); each is taken up
    // on the next Track while its target is not held. Too old ones are dropped.
    void AddDetections(std::span<const Detection> detections);

    // One camera frame (grey, uncropped), numbered in order as the caller counts, at time
    // seconds and with the phone's attitude (the gyroscope's, x right, y up, z ahead; identity
    // when there is none). Returns every target's state, in the database's order. A frame of
    // another size than the camera's becomes the camera's size (same field of view) and every
    // target starts again from NO_POSE; an empty frame changes nothing.
    const std::vector<TargetState>& Track(const GreyImage& frame, std::int32_t frameNumber,
                                          double seconds, const glm::quat& attitude);

    // Bit i set for each target the picture does not hold (NO_POSE or EXTENDED_TRACKED): what
    // a detection should look for.
    std::uint32_t WantedTargets() const;
    // Whether some target is DETECTED or TRACKED now.
    bool HoldsAny() const;

    const std::vector<TargetState>& States() const { return states; }
    const CameraModel& Camera() const { return camera; }
    const TargetDatabase& Database() const { return *database; }

private:
    struct FollowedPoint {
        Point2 Reference;
        Point2 Frame;  // where it was in the last frame
    };
    struct TargetTrack {
        std::vector<FollowedPoint> Points;
        // How the print moved in the frame from the last frame but one to the last, less the
        // phone's turn: what it is expected to do again.
        Homography Motion;
        bool Predictable = false;  // the last prediction was close: the next is aligned as it is
        Homography LostMap;        // the map when the picture lost it
        glm::quat LostAttitude{1, 0, 0, 0};
        double LostAt = 0;
        PoseFilter Filter;
    };
    struct KeptFrame {
        std::int32_t Number = 0;
        Pyramid Levels;
        glm::quat Attitude{1, 0, 0, 0};
    };

    // Takes up a pending detection of target t made on an earlier kept frame; false when it
    // cannot be carried to the present.
    bool TakeUp(int t, const Detection& detection);
    // Follows target t's points from the previous kept frame into the current one and
    // re-anchors them; false when it is lost.
    bool Hold(int t, const Homography& predicted);
    // Aligns every point against the reference warped by predicted and fits the map again.
    // blur: how far the picture moved during the frame's exposure, in frame pixels.
    bool Reanchor(int t, const Homography& predicted, Point2 blur = {});
    // Adds points from the reference that fall in the frame, away from the ones followed.
    void Refill(int t, const Homography& map, const GreyImage& frame);
    void SetHeld(int t, TrackingStatus status, double seconds);
    void SetLost(int t, double seconds, const glm::quat& attitude);

    std::shared_ptr<const TargetDatabase> database;
    CameraModel camera;
    TrackerOptions options;
    std::vector<TargetState> states;
    std::vector<TargetTrack> tracks;
    std::vector<Detection> pending;
    std::deque<KeptFrame> kept;  // oldest first; the last is the current frame
};

}  // namespace engine::vision
