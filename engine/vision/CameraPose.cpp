#include "engine/vision/CameraPose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace engine::vision {
namespace {

// The camera matrix and its inverse, as homographies.
Homography Intrinsics(const CameraModel& camera) {
    const double f = camera.Focal();
    return {{f, 0, camera.Width / 2.0, 0, f, camera.Height / 2.0, 0, 0, 1}};
}

// The rotation nearest to m (columns need not be orthonormal): polar decomposition by a few
// steps of the averaging iteration m <- (m + m^-T) / 2.
glm::dmat3 NearestRotation(glm::dmat3 m) {
    for (int i = 0; i < 20; ++i) {
        const glm::dmat3 next = 0.5 * (m + glm::transpose(glm::inverse(m)));
        const glm::dmat3 diff = next - m;
        m = next;
        double change = 0;
        for (int c = 0; c < 3; ++c) change += glm::dot(diff[c], diff[c]);
        if (change < 1e-20) break;
    }
    return m;
}

}  // namespace

double CameraModel::Focal() const {
    const double longSide = std::max(Width, Height);
    return longSide / 2.0 / std::tan(FieldOfViewDegrees * 3.14159265358979 / 360.0);
}

TargetPose PoseFromHomography(const Homography& map, int pictureWidth, int pictureHeight,
                              float widthMetres, float heightMetres, const CameraModel& camera) {
    // Print metres (x right, y down from its centre) -> reference pixels.
    const double sx = pictureWidth / static_cast<double>(widthMetres);
    const double sy = pictureHeight / static_cast<double>(heightMetres);
    const Homography toPixels{
        {sx, 0, pictureWidth / 2.0 - 0.5, 0, sy, pictureHeight / 2.0 - 0.5, 0, 0, 1}};
    // In the picture's axes (x right, y down, z ahead): g = K^-1 H A = scale * [r1 r2 t].
    const Homography g = Intrinsics(camera).Inverse().After(map).After(toPixels);
    glm::dvec3 c1{g.M[0], g.M[3], g.M[6]}, c2{g.M[1], g.M[4], g.M[7]}, c3{g.M[2], g.M[5], g.M[8]};
    double scale = 2.0 / (glm::length(c1) + glm::length(c2));
    if (c3.z < 0) scale = -scale;  // the print is in front of the camera
    c1 *= scale;
    c2 *= scale;
    c3 *= scale;
    const glm::dmat3 r = NearestRotation(glm::dmat3(c1, c2, glm::cross(c1, c2)));
    // Into the engine's axes: y flips on both sides (camera and print), C R C with C =
    // diag(1,-1,1).
    const glm::dmat3 flip(1, 0, 0, 0, -1, 0, 0, 0, 1);
    TargetPose pose;
    pose.Rotation = glm::normalize(glm::quat(glm::mat3(flip * r * flip)));
    pose.Position = glm::vec3(c3.x, -c3.y, c3.z);
    return pose;
}

Homography TurnHomography(const glm::quat& from, const glm::quat& to, const CameraModel& camera) {
    // A fixed direction d: camera-axes d_from = from^-1 d, d_to = to^-1 d; in picture axes the
    // y axis flips.
    const glm::dmat3 turn = glm::dmat3(glm::mat3_cast(glm::inverse(to) * from));
    const glm::dmat3 flip(1, 0, 0, 0, -1, 0, 0, 0, 1);
    const glm::dmat3 r = flip * turn * flip;
    Homography rotation;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rotation.M[static_cast<std::size_t>(3 * row + col)] = r[col][row];
    const Homography k = Intrinsics(camera);
    return k.After(rotation).After(k.Inverse());
}

}  // namespace engine::vision
