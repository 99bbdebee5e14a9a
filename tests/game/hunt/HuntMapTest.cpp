/*
 * Checks the moving parts of the hunt map without booting the full game: gesture handlers, camera
 * smoothing, grass, icon animation and a marker that faces the camera. A gesture handler of
 * HuntScene turns pixels into millimetres by the device's density and changes the targets held by
 * CameraController, which then brings the camera to them as frames step. The gesture tests can
 * therefore read the targets straight after the call, while the settling test has to let time
 * pass. One camera serves a whole test, so loops over cases put the targets back before each
 * gesture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/Roster.h"
#include "engine/anim/Animator.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hunt/CameraController.h"
#include "game/hunt/ElementToHuntIcon.h"
#include "game/hunt/GrassController.h"
#include "game/hunt/HuntScene.h"
#include "game/hunt/LookAt.h"
#include "support/TestWorld.h"

namespace {

using game::CameraController;
using game::HuntScene;

// The map's camera on its rig, the scene controller whose handlers the gestures call, and a
// 1080 x 1920 screen of 254 dpi: 10 pixels a millimetre.
class HuntMapTest : public testing_support::TestWorld {
protected:
    // The device goes in first because the gestures work out millimetres from its density: 254
    // dots an inch over 25.4 mm an inch gives 10 pixels a millimetre. The closing frame lets the
    // new components start before a test uses them.
    void SetUp() override {
        engine::DeviceInfo device;
        device.Dpi = 254;
        engine::Services::Set(std::make_unique<engine::DeviceInfo>(device));
        engine::Scene& scene = StartEmptyScene("Hunt");
        engine::GameObject& rig = scene.CreateObject("CameraRig");
        // The camera hangs below a rig because roll and orbit are separate turns: the settling
        // test reads the roll from the camera and the orbit from its parent.
        cameraObject = &rig.AddChild("Main Camera");
        cameraObject->Tag = "MainCamera";
        cameraObject->GetTransform().SetLocalPosition({0, 0, -50});
        camera = &cameraObject->AddComponent<engine::Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 100;
        controller = &cameraObject->AddComponent<CameraController>();
        hunt = &scene.CreateObject("Hunt").AddComponent<HuntScene>();
        StepFrames(1);
    }
    // Borrowed pointers into the scene made by SetUp, which owns the objects; they hold only as
    // long as that scene does.
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    HuntScene* hunt = nullptr;
};

// Zooming changes the size by one unit a millimetre, so 50 pixels turn 100 into 105 for a pinch
// and into 95 for a stretch. The size stays within 80 to 120: a pinch from 118 would reach 123 and
// stops at 120, a stretch from 82 would reach 77 and stops at 80. A twist of 10 degrees turns the
// roll by 5, positive when clockwise.
TEST_F(HuntMapTest, ZoomGesturesStopAtTheLimitsAndTwistsTurnByHalfTheirStep) {
    struct Case {
        const char* Gesture;
        float Start;
        float Distance;
        bool Clockwise;
        float SizeAfter;
        float RollAfter;
    };
    // Zoom distances in pixels (5 mm); twists in degrees.
    const Case cases[] = {
        {"pinch", 118, 50, false, 120, 0},  {"pinch", 100, 50, false, 105, 0},
        {"stretch", 82, 50, false, 80, 0},  {"stretch", 100, 50, false, 95, 0},
        {"twist", 100, 10, false, 100, -5}, {"twist", 100, 10, true, 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Gesture) + " " + std::to_string(c.Start));
        // The handlers work from the current targets, so both are set anew for each case;
        // otherwise one case's result would carry over into the next.
        controller->targetSize = c.Start;
        controller->targetZRotation = 0;
        const std::string gesture = c.Gesture;
        if (gesture == "pinch") hunt->CallbackPinching({c.Distance, {540, 960}});
        if (gesture == "stretch") hunt->CallbackStretching({c.Distance, {540, 960}});
        if (gesture == "twist") hunt->CallbackTwisting({c.Distance, c.Clockwise, {540, 960}});
        EXPECT_FLOAT_EQ(controller->targetSize, c.SizeAfter);
        EXPECT_FLOAT_EQ(controller->targetZRotation, c.RollAfter);
    }
    EXPECT_TRUE(Log.Contains("Pinching"));
    EXPECT_TRUE(Log.Contains("Stretching"));
}

// The centre is (540, 960) and y grows upwards, so the sign depends on where the finger is as well
// as on where it goes. A delta of {200, 0} is 20 mm and so 20 degrees. For {30, 40} in the right
// half the drag goes up, against the clock, and its whole length counts: 50 pixels make -5
// degrees, where the vertical part alone would make -4.
TEST_F(HuntMapTest, ADragThatCirclesTheCentreClockwiseRaisesTheRoll) {
    struct Case {
        glm::vec2 Delta;
        glm::vec2 At;
        float Change;
    };
    // Pixel deltas; the change is a degree per millimetre.
    const Case cases[] = {
        {{200, 0}, {540, 1500}, 20},  // rightwards in the upper half
        {{200, 0}, {540, 400}, -20},  // rightwards in the lower half
        {{-200, 0}, {540, 400}, 20},  // leftwards in the lower half
        {{-200, 0}, {540, 1500}, -20},
        {{0, -300}, {900, 960}, 30},  // downwards in the right half
        {{0, 300}, {200, 960}, 30},   // upwards in the left half
        {{0, 300}, {900, 960}, -30},
        {{30, 40}, {900, 960}, -5},  // mostly vertical: the length counts
        {{0, 0}, {900, 960}, 0},
    };
    for (const Case& c : cases) {
        controller->targetZRotation = 0;
        hunt->CallbackPanning({c.Delta, c.At});
        EXPECT_FLOAT_EQ(controller->targetZRotation, c.Change) << c.Delta.x << ", " << c.Delta.y;
    }

    // A second finger on the screen: the drag is not a one-finger pan.
    engine::Input::Of(Engine()).FeedTouchDown(0, {540, 1500});
    engine::Input::Of(Engine()).FeedTouchDown(1, {100, 100});
    // The frame lets the input take in both touches before the pan is handled. With one finger the
    // same 20 pixels would turn the roll by 2 degrees.
    StepFrames(1);
    controller->targetZRotation = 0;
    hunt->CallbackPanning({{20, 0}, {540, 1500}});
    EXPECT_EQ(controller->targetZRotation, 0);
}

TEST_F(HuntMapTest, GesturesActByTheFingersTravelOnTheGlassWhateverTheDensity) {
    // The same 24 px pinch and 90 px drag on a dense phone, a coarse tablet and a device that
    // reports no density (taken as 160 dpi).
    struct Case {
        float Dpi;
        float SizeAfterPinch;
        float RollAfterDrag;
    };
    // At 420 dpi, 24 pixels are 24 * 25.4 / 420, about 1.45 mm, so the size becomes 101.45, and 90
    // pixels give about 5.44 degrees. At 160 dpi the same pixels give 3.81 mm and 14.29 degrees.
    // The sizes stay clear of the limit of 120, which would otherwise hide a wrong conversion.
    const Case cases[] = {
        {420, 100 + 24 * 25.4f / 420, 90 * 25.4f / 420},
        {160, 100 + 24 * 25.4f / 160, 90 * 25.4f / 160},
        {0, 100 + 24 * 25.4f / 160, 90 * 25.4f / 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dpi);
        // Changed on the installed device while the scene runs, so the handlers have to use the
        // density of the moment, not one kept from the start.
        engine::Device().Dpi = c.Dpi;
        controller->targetSize = 100;
        controller->targetZRotation = 0;
        hunt->CallbackPinching({24, {540, 960}});
        hunt->CallbackPanning({{90, 0}, {540, 1500}});
        EXPECT_NEAR(controller->targetSize, c.SizeAfterPinch, 1e-4f);
        EXPECT_NEAR(controller->targetZRotation, c.RollAfterDrag, 1e-4f);
    }
}

TEST_F(HuntMapTest, SizeAndRollSettleOnTheirTargetsAndTheOrbitDiesAway) {
    controller->targetSize = 80;
    controller->targetZRotation = 350;  // the short way round is 10 degrees back
    controller->orbitSpeed = 90;
    StepSeconds(0.5);
    EXPECT_NEAR(camera->OrthographicSize, 80, 0.01f);
    // DeltaAngle compares modulo a full turn, so a roll read as 350 or as -10 passes alike.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(cameraObject->GetTransform().EulerAngles().z, 350), 0,
                0.05f);
    // The orbit's smoothing starts from rest every frame, so it dies away over seconds.
    EXPECT_LT(controller->orbitSpeed, 90);
    EXPECT_GT(controller->orbitSpeed, 0);
    StepSeconds(12);
    EXPECT_NEAR(controller->orbitSpeed, 0, 0.01f);
    // The turn between two moments is later * inverse(earlier), and its angle must be close to
    // zero. This looks at the rig itself, so a drift would show even if orbitSpeed read as
    // nothing.
    const glm::quat rig = cameraObject->Parent()->GetTransform().Rotation();
    StepSeconds(1);
    const glm::quat later = cameraObject->Parent()->GetTransform().Rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(later * glm::inverse(rig))), 0, 0.05f);
    EXPECT_NEAR(camera->OrthographicSize, 80, 1e-4f);
}

TEST_F(HuntMapTest, GrassIsLaidOnceOnTheGridAroundTheCamera) {
    engine::Random::Seed(3);
    // With a spacing of 10, x = -12.5 lies nearest the column at -10, so the three columns
    // expected are -20, -10 and 0; y = 0 gives the rows -10, 0 and 10.
    cameraObject->GetTransform().SetPosition({-12.5f, 0, -50});
    engine::GameObject& root = Engine().ActiveScene()->CreateObject("Grass");
    auto& grass = root.AddComponent<game::GrassController>();
    grass.GrassPrefab = {"Tuft",
                         [](engine::GameObject& t) { t.AddComponent<engine::SpriteRenderer>(); }};
    grass.PossibleGrass = {std::make_shared<engine::Sprite>("a", nullptr, engine::Rect{}),
                           std::make_shared<engine::Sprite>("b", nullptr, engine::Rect{})};
    grass.grassSpacing = 10;
    grass.grassScaling = 3;
    grass.randomGrassSpaces = 2;
    StepFrames(3);

    ASSERT_EQ(grass.CurrentGrass().size(), 9u);
    std::vector<glm::vec2> grid = {{-20, -10}, {-20, 0}, {-20, 10}, {-10, -10}, {-10, 0},
                                   {-10, 10},  {0, -10}, {0, 0},    {0, 10}};
    // The tufts are compared by index, so the order of CurrentGrass matters: columns from left to
    // right, each from the lowest row up. A tuft may stray up to randomGrassSpaces, 2 units, from
    // its grid point; the extra 1e-4 absorbs rounding.
    for (size_t i = 0; i < grid.size(); ++i) {
        engine::GameObject& tuft = *grass.CurrentGrass()[i];
        const glm::vec3 at = tuft.GetTransform().Position();
        EXPECT_LE(glm::distance(glm::vec2(at), grid[i]), 2.0f + 1e-4f) << i;
        EXPECT_FLOAT_EQ(at.z, 1);
        EXPECT_EQ(tuft.GetTransform().LocalScale(), glm::vec3(3, 3, 1));
        EXPECT_EQ(tuft.Parent(), &root);
        EXPECT_TRUE(tuft.GetComponent<engine::SpriteRenderer>()->GetSprite());
    }
    grass.PlaceGrass();  // every place already has its tuft
    EXPECT_EQ(grass.CurrentGrass().size(), 9u);
}

TEST_F(HuntMapTest, IconsShakeOutOfStepAndABrokenOneDoesNot) {
    engine::Random::Seed(11);
    // The villains' map icons as the content builds them, hidden until the hunt shows them.
    engine::GameObject& controllerRoot = Engine().ActiveScene()->CreateObject("GameController");
    game::BuildRoster(controllerRoot);
    StepFrames(1);  // the characters hide their icons as they start
    std::vector<engine::Animator*> animators;
    std::vector<game::ElementToHuntIcon*> icons;
    for (const char* id : {"krazzo", "ladysombra", "doutorferrugem"}) {
        engine::GameObject& icon = *controllerRoot.FindDescendant(std::string("Villain_") + id);
        animators.push_back(icon.GetComponent<engine::Animator>());
        icons.push_back(icon.GetComponent<game::ElementToHuntIcon>());
    }
    // Set before the icons are shown, so the third is already broken when it becomes active and
    // its history holds "Broken" alone.
    icons[2]->IsActive = false;
    for (auto* icon : icons) icon->Owner().SetActive(true);

    // -1 stands for no shake yet, and each entry keeps the time of the first frame whose history
    // begins with "Shake". Both whole icons must have begun within 1.6 seconds, at different
    // times.
    std::vector<double> firstShake(3, -1);
    for (double t = 0; t < 1.6; t += STEP) {
        StepFrames(1);
        for (size_t i = 0; i < 3; ++i)
            if (firstShake[i] < 0 && !animators[i]->TriggerHistory().empty() &&
                animators[i]->TriggerHistory().front() == "Shake")
                firstShake[i] = t;
    }
    EXPECT_GE(firstShake[0], 0);
    EXPECT_GE(firstShake[1], 0);
    EXPECT_NE(firstShake[0], firstShake[1]);
    EXPECT_EQ(animators[2]->TriggerHistory(), std::vector<std::string>{"Broken"});

    // The end of each shake asks for the next one, and a hidden icon shown again starts anew.
    StepSeconds(6);
    size_t shakes = animators[0]->TriggerHistory().size();
    EXPECT_GE(shakes, 3u);
    icons[0]->Owner().SetActive(false);
    icons[0]->Owner().SetActive(true);
    StepSeconds(1.6);
    EXPECT_GT(animators[0]->TriggerHistory().size(), shakes);
}

TEST_F(HuntMapTest, LookAtTurnsItsParentTowardTheCamera) {
    engine::GameObject& marker = Engine().ActiveScene()->CreateObject("Marker");
    marker.GetTransform().SetPosition({30, 0, 0});
    // The component sits on the child, but the marker above it is what turns. From (30, 0, 0) the
    // camera lies along (-30, 0, -50); a dot product of 1 between unit vectors means the marker's
    // forward axis points exactly there.
    marker.AddChild("Face").AddComponent<game::LookAt>();
    StepFrames(2);
    const glm::vec3 forward = marker.GetTransform().Forward();
    const glm::vec3 toCamera = glm::normalize(glm::vec3(0, 0, -50) - glm::vec3(30, 0, 0));
    EXPECT_NEAR(glm::dot(forward, toCamera), 1, 1e-4f);
}

}  // namespace
