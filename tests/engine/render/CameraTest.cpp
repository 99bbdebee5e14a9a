/*
 * Checks how a camera maps between screen points, world points and rays on a 720 x 1280 screen,
 * for both projections. The fixture sets the screen size first, then builds a scene with one
 * tagged camera, which each test configures before asking for points. Screen points start at the
 * bottom left, and their z is the depth in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::TestWorld {
protected:
    CameraTest() {
        auto device = std::make_unique<DeviceInfo>();
        device->ScreenWidth = 720;
        device->ScreenHeight = 1280;
        Services::Set(std::move(device));
        StartEmptyScene();
        GameObject& object = Engine().CreateObject("Main Camera");
        object.Tag = "MainCamera";
        camera = &object.AddComponent<Camera>();
    }
    // Borrowed: the component belongs to the object made in the constructor.
    Camera* camera = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST_F(CameraTest, AnOrthographicCameraLookingDownShowsItsSizeAroundItsPosition) {
    camera->Orthographic = true;
    camera->OrthographicSize = 100;
    camera->GetTransform().SetPosition({10, 50, 20});
    camera->GetTransform().SetEulerAngles({90, 0, 0});  // looking down the -y axis, north up
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_NEAR(camera->Aspect(), 0.5625f, 1e-6);

    ExpectNear(camera->ScreenToWorldPoint({360, 640, 50}), {10, 0, 20}, "screen centre");
    // Half the height shown is 100 and half the width 100 * 0.5625 = 56.25, so the corner is at x
    // = 10 + 56.25 and z = 20 + 100; depth 50 brings y from 50 to 0.
    ExpectNear(camera->ScreenToWorldPoint({720, 1280, 50}), {66.25f, 0, 120}, "top-right corner");
    ExpectNear(camera->WorldToScreenPoint({66.25f, 0, 120}), {720, 1280, 50}, "and back");
    const Ray ray = camera->ScreenPointToRay({0, 0});
    ExpectNear(ray.Direction, {0, -1, 0}, "rays go straight down");
}

TEST_F(CameraTest, APerspectiveCameraSpreadsRaysByItsFieldOfView) {
    camera->FieldOfView = 90;
    const glm::vec3 world{3, -2, 10};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, 10, 1e-4);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, "round trip");
    // At depth 10 a vertical field of 90 degrees reaches 10 up, so 5.625 sideways.
    ExpectNear(camera->ScreenToWorldPoint({720, 640, 10}), {10 * 0.5625f, 0, 10}, "right edge");
    const Ray ray = camera->ScreenPointToRay({360, 1280});
    ExpectNear(ray.Direction, glm::normalize(glm::vec3(0, 1, 1)), "top edge at 45 degrees");
    EXPECT_NEAR(ray.Origin.z, camera->NearClipPlane, 1e-5);
}

}  // namespace
