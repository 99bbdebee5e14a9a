/*
 * Checks that a point on the screen is turned into a spot on a level floor at FloorHeight, and
 * that input places an anchor on such a spot. In each game frame the finder renews its current
 * hit, which the indicator follows. OnInputReceived then uses that hit to move the anchor, show
 * its content and tell the listeners. The fixture builds this chain and runs one frame, so a test
 * starts with a hit at hand. After turning the camera, a test must step a frame before the hit
 * changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/AnchorBehaviour.h"
#include "engine/platform/PlaneFinder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

class PlaneFinderTest : public testing_support::TestWorld {
protected:
    PlaneFinderTest() {
        auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        device.ScreenWidth = 1080;
        device.ScreenHeight = 1920;
        StartEmptyScene();
        engine::GameObject& eye = Engine().CreateObject("Camera");
        eye.Tag = "MainCamera";
        camera = &eye.AddComponent<engine::Camera>();

        engine::GameObject& object = Engine().CreateObject("PlaneFinder");
        finder = &object.AddComponent<engine::PlaneFinder>();
        indicator = &object.AddChild("Indicator");
        finder->PlaneIndicator = indicator;
        engine::GameObject& holder = Engine().CreateObject("Holder");
        anchor = &holder.AddChild("Anchor").AddComponent<engine::AnchorBehaviour>();
        content = &anchor->Owner().AddChild("Content").AddComponent<engine::SpriteRenderer>();
        // Starts hidden, so that finding it enabled later can be put down to the placement.
        content->SetEnabled(false);
        finder->AnchorStage = anchor;
        finder->ContentPlaced().Subscribe([this](engine::GameObject& g) { placedBy = &g; });
        StepFrames(1);
    }

    engine::Camera* camera = nullptr;
    engine::PlaneFinder* finder = nullptr;
    engine::GameObject* indicator = nullptr;
    engine::AnchorBehaviour* anchor = nullptr;
    engine::SpriteRenderer* content = nullptr;
    engine::GameObject* placedBy = nullptr;
};

TEST_F(PlaneFinderTest, HitsTheFloorBelowTheHorizonOnly) {
    // Screen y counts from the bottom of 1920 rows and the camera looks level, so the middle row,
    // 960, is the horizon. Row 200 looks down onto the floor, while row 1800 looks up and meets
    // none.
    const auto below = finder->HitTest({540, 200});
    ASSERT_TRUE(below);
    EXPECT_FLOAT_EQ(below->y, finder->FloorHeight);
    EXPECT_GT(below->z, 0);                      // in front of the camera
    EXPECT_FALSE(finder->HitTest({540, 960}));   // the horizon
    EXPECT_FALSE(finder->HitTest({540, 1800}));  // the ceiling
    // The indicator follows this frame's hit and goes when the camera looks up.
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_EQ(indicator->GetTransform().Position(), *finder->CurrentHit());
    camera->GetTransform().SetLocalEulerAngles({-60, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(finder->CurrentHit());
    EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(PlaneFinderTest, APlacementPutsTheAnchorOnTheHitShowsItsContentAndTellsListeners) {
    const glm::vec3 hit = *finder->CurrentHit();
    // The position passed in does not choose the spot: input at {0, 0} still places the anchor at
    // the current hit, which is why hit was read beforehand.
    finder->OnInputReceived({0, 0});
    EXPECT_TRUE(anchor->IsPlaced());
    EXPECT_LT(glm::distance(anchor->GetTransform().Position(), hit), 1e-4f);
    EXPECT_TRUE(content->Enabled());
    EXPECT_EQ(placedBy, &finder->Owner());
}

TEST_F(PlaneFinderTest, NothingIsPlacedWhileSwitchedOffOrWithoutAFloor) {
    finder->Owner().SetActive(false);
    finder->OnInputReceived({0, 0});
    EXPECT_EQ(placedBy, nullptr);
    // The finder is active again for the second half, so the missing hit alone must prevent the
    // placement there.
    finder->Owner().SetActive(true);
    camera->GetTransform().SetLocalEulerAngles({-60, 0, 0});
    StepFrames(1);
    finder->OnInputReceived({0, 0});
    EXPECT_EQ(placedBy, nullptr);
    EXPECT_FALSE(anchor->IsPlaced());
    EXPECT_FALSE(content->Enabled());
}

}  // namespace
