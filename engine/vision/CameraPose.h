// Where a print is relative to the camera, from its homography, its printed size and the
// camera's field of view; and the homography that the camera's own turning adds to a view
// (what holds a target for a while when the picture loses it).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/vision/Homography.h"

namespace engine::vision {

// The camera a frame comes from: its size in pixels and its field of view across the long side.
struct CameraModel {
    int Width = 640;
    int Height = 480;
    float FieldOfViewDegrees = 62;

    // Focal length in pixels.
    double Focal() const;
};

// A print's place in the camera's frame, in the engine's camera axes (x right, y up, z ahead of
// the camera), metres. Rotation turns the print's own axes into the camera's: x along its width
// to the right and y up its height as printed, z through the print away from its face; Position
// is the print's centre.
struct TargetPose {
    glm::vec3 Position{0, 0, 1};
    glm::quat Rotation{1, 0, 0, 0};
};

// The pose of a widthMetres x heightMetres print whose pictureWidth x pictureHeight reference
// picture maps into the frame by map.
TargetPose PoseFromHomography(const Homography& map, int pictureWidth, int pictureHeight,
                              float widthMetres, float heightMetres, const CameraModel& camera);

// The map from frame pixels at attitude `from` to frame pixels at attitude `to`, for a camera
// that only turned (attitudes as the gyroscope gives them: x right, y up, z ahead).
Homography TurnHomography(const glm::quat& from, const glm::quat& to, const CameraModel& camera);

}  // namespace engine::vision
