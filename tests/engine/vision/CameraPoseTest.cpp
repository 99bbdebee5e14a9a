#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/vision/CameraPose.h"
#include "engine/vision/OneEuroFilter.h"

namespace {

using engine::vision::CameraModel;
using engine::vision::Homography;
using engine::vision::TargetPose;

constexpr int PICTURE_W = 453, PICTURE_H = 640;  // an A4 print's reference, portrait
constexpr float PRINT_W = 0.21f, PRINT_H = 0.297f;

// The map of a print placed by pose, built the other way round: picture pixels -> print
// metres -> camera (picture axes: y down) -> frame.
Homography MapOf(const TargetPose& pose, const CameraModel& camera) {
    const glm::mat3 flip(1, 0, 0, 0, -1, 0, 0, 0, 1);
    const glm::mat3 r = flip * glm::mat3_cast(pose.Rotation) * flip;
    const glm::vec3 t(pose.Position.x, -pose.Position.y, pose.Position.z);
    const double f = camera.Focal();
    const double sx = PRINT_W / PICTURE_W, sy = PRINT_H / PICTURE_H;
    const Homography toMetres{
        {sx, 0, 0.5 * sx - PRINT_W / 2, 0, sy, 0.5 * sy - PRINT_H / 2, 0, 0, 1}};
    const Homography place{{r[0][0], r[1][0], t.x, r[0][1], r[1][1], t.y, r[0][2], r[1][2], t.z}};
    const Homography k{{f, 0, camera.Width / 2.0, 0, f, camera.Height / 2.0, 0, 0, 1}};
    return k.After(place).After(toMetres);
}

TEST(CameraPose, FocalLengthFollowsTheFieldOfViewAcrossTheLongSide) {
    EXPECT_NEAR((CameraModel{640, 480, 90}.Focal()), 320.0, 1e-6);
    EXPECT_NEAR((CameraModel{480, 640, 90}.Focal()), 320.0, 1e-6);
    EXPECT_NEAR(CameraModel{}.Focal(), 320.0 / std::tan(31.0 * 3.14159265358979 / 180.0), 1e-6);
}

TEST(CameraPose, PoseFromTheMapIsThePrintsPlace) {
    const CameraModel camera;
    struct Case {
        const char* What;
        TargetPose Pose;
    };
    const Case cases[] = {
        {"straight ahead", {{0, 0, 0.6f}, {1, 0, 0, 0}}},
        {"off to the left and up", {{-0.12f, 0.05f, 0.8f}, {1, 0, 0, 0}}},
        {"tilted back 40 degrees",
         {{0.02f, -0.03f, 0.5f}, glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0))}},
        {"turned and tilted",
         {{0.05f, 0.02f, 0.7f},
          glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 0, 1)) *
              glm::angleAxis(glm::radians(-35.0f), glm::normalize(glm::vec3(1, 1, 0)))}},
    };
    for (const Case& c : cases) {
        const TargetPose pose = engine::vision::PoseFromHomography(
            MapOf(c.Pose, camera), PICTURE_W, PICTURE_H, PRINT_W, PRINT_H, camera);
        EXPECT_NEAR(glm::distance(pose.Position, c.Pose.Position), 0.0f, 1e-4f) << c.What;
        EXPECT_NEAR(std::abs(glm::dot(pose.Rotation, c.Pose.Rotation)), 1.0f, 1e-5f) << c.What;
    }
}

TEST(CameraPose, TurningTheCameraMovesTheViewTheOtherWay) {
    const CameraModel camera;
    const glm::quat still{1, 0, 0, 0};
    const Homography none = engine::vision::TurnHomography(still, still, camera);
    EXPECT_NEAR(none.Map({100, 200}).X, 100.0f, 1e-4f);
    // Turned 10 degrees to the right (about y, up): what was ahead moves left by f tan(10).
    const glm::quat right = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    const engine::vision::Point2 centre =
        engine::vision::TurnHomography(still, right, camera).Map({320, 240});
    EXPECT_NEAR(centre.X, 320 - camera.Focal() * std::tan(glm::radians(10.0)), 0.01);
    EXPECT_NEAR(centre.Y, 240.0f, 0.01f);
    // Tilted up (about x): what was ahead moves down the frame.
    const glm::quat up = glm::angleAxis(glm::radians(-5.0f), glm::vec3(1, 0, 0));
    EXPECT_GT(engine::vision::TurnHomography(still, up, camera).Map({320, 240}).Y, 260.0f);
}

TEST(OneEuroFilter, StillValuesSettleAndMovesAreFollowed) {
    engine::vision::OneEuroFilter filter;
    EXPECT_EQ(filter.Filter(5.0, 0.0), 5.0);
    EXPECT_EQ(filter.Filter(7.0, 0.0), 5.0);  // no time has passed
    // A shiver around 5 is damped to a fraction of its size.
    double worst = 0;
    for (int i = 1; i <= 60; ++i)
        worst =
            std::max(worst, std::abs(filter.Filter(5.0 + (i % 2 ? 0.1 : -0.1), i / 30.0) - 5.0));
    EXPECT_LT(worst, 0.05);
    // A fast steady move is followed closely within a few frames.
    double value = 0;
    for (int i = 61; i <= 90; ++i) value = filter.Filter(5.0 + (i - 60) * 0.5, i / 30.0);
    EXPECT_NEAR(value, 20.0, 1.5);
    filter.Reset();
    EXPECT_EQ(filter.Filter(-3.0, 10.0), -3.0);
}

}  // namespace
