/*
 * Drives the photo mode's touch handling with synthetic fingers and checks what the character, the
 * camera rig, the placement signal and the hint panel do in response. Each test first builds a
 * small scene for one variant, then feeds touches frame by frame and reads the result from the
 * item, the rig, the log or the placement counter. Frames have to be stepped between touches,
 * because the gesture rules compare positions from one frame to the next. The expected numbers
 * depend on the 1080 x 1920 screen and on the item standing three units from the camera, both set
 * while building.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/photo/ARInputListener.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/TakePhotoManager.h"
#include "game/photo/TouchHandler.h"
#include "support/TestWorld.h"

using game::TakePhotoManager;
using game::TouchHandler;

namespace {

// One photo manager of the wanted variant, a camera under its rig and a character item three
// units in front of it with its touch handler and an AR input listener; the selector closed.
class PhotoGesturesTest : public testing_support::TestWorld {
protected:
    // Starts over with a new engine and services, for another variant.
    void Rebuild(bool isAR, bool gyroscope) {
        // The test framework calls TearDown again when the test ends, so it has to cope with
        // running more than once per test. The fixture's object pointers are stale from here until
        // Build assigns them again.
        TearDown();
        RestartEngine();
        Build(isAR, gyroscope);
    }

    void Build(bool isAR, bool gyroscope) {
        // The height decides where the button strip ends: 17.5% of 1920 is 336 px for drags, and
        // 20% is 384 px for placement taps.
        auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        device.ScreenWidth = 1080;
        device.ScreenHeight = 1920;
        device.SupportsGyroscope = gyroscope;
        game::PinchDragTutorials::ResetRun();
        StartEmptyScene();
        engine::GameObject& rig = Engine().CreateObject("Rig");
        engine::GameObject& eye = rig.AddChild("Camera");
        eye.Tag = "MainCamera";
        eye.AddComponent<engine::Camera>();
        camera = &eye;
        // The lambda captures by reference and fills the fixture's pointers, so it must have run
        // by the time the listener is used just below.
        Engine().BuildDeferred([&] {
            manager = &Engine().CreateObject("Manager").AddComponent<TakePhotoManager>();
            manager->IsAR = isAR;
            item = &Engine().CreateObject("Item");
            item->GetTransform().SetPosition({0, 0, 3});
            handler = &item->AddComponent<TouchHandler>();
            handler->m_AugmentationObject = item;
            listener = &Engine().CreateObject("Listener").AddComponent<game::ARInputListener>();
        });
        // Each build makes a new listener, so the subscription is made anew too and one tap counts
        // once. The counter itself is not reset here.
        listener->InputReceived().Subscribe([this](glm::vec2) { ++placements; });
        StepFrames(1);
        manager->CharactersSelector_Close();
    }

    // One finger: down at the first point, then one frame per further point, up at the last.
    void Finger(const std::vector<glm::vec2>& path) {
        // The path must hold at least one point, since its front and back are read
        // unconditionally. Repeating a point gives a frame in which the finger rests.
        engine::Input& input = engine::Input::Of(Engine());
        input.FeedTouchDown(0, path.front());
        StepFrames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            input.FeedTouchMove(0, path[i]);
            StepFrames(1);
        }
        input.FeedTouchUp(0, path.back());
        StepFrames(1);
    }

    // Two fingers apart along x around a centre, from one distance to another in a few frames,
    // turned by degrees at the end.
    void TwoFingers(float from, float to, float degrees = 0) {
        engine::Input& input = engine::Input::Of(Engine());
        const glm::vec2 centre(540, 1000);
        // Gives half the distance as an offset; adding it for one finger and subtracting it for
        // the other yields the full distance and keeps the midpoint at the centre.
        auto place = [&](float distance, float turn) {
            const float radians = glm::radians(turn);
            return glm::vec2(std::cos(radians), std::sin(radians)) * (distance / 2);
        };
        input.FeedTouchDown(0, centre + place(from, 0));
        input.FeedTouchDown(1, centre - place(from, 0));
        StepFrames(1);
        // Four equal steps: from 100 to 200 the fingers are 125, 150, 175 and 200 px apart, while
        // the turn grows by a quarter each time.
        for (int i = 1; i <= 4; ++i) {
            const float part = static_cast<float>(i) / 4;
            input.FeedTouchMove(0, centre + place(from + (to - from) * part, degrees * part));
            input.FeedTouchMove(1, centre - place(from + (to - from) * part, degrees * part));
            StepFrames(1);
        }
        input.FeedTouchUp(0, centre + place(to, degrees));
        input.FeedTouchUp(1, centre - place(to, degrees));
        StepFrames(1);
    }

    engine::GameObject* camera = nullptr;
    TakePhotoManager* manager = nullptr;
    engine::GameObject* item = nullptr;
    TouchHandler* handler = nullptr;
    game::ARInputListener* listener = nullptr;
    int placements = 0;
};

TEST_F(PhotoGesturesTest, AFingerIsATapUntilOneFrameMovesItMoreThanFivePixels) {
    struct Case {
        const char* What;
        std::vector<glm::vec2> Path;
        bool Tap;
    };
    const Case cases[] = {
        {"still", {{540, 1000}, {540, 1000}}, true},
        {"five frames of 4 px, 20 px in all",
         {{540, 1000}, {544, 1000}, {548, 1000}, {552, 1000}, {556, 1000}, {560, 1000}},
         true},
        {"one frame of 6 px", {{540, 1000}, {546, 1000}}, false},
        {"in the button strip", {{540, 300}, {540, 300}}, false},
    };
    Build(true, false);  // free AR: the tap turns the view back to the character
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // With the camera turned 40 degrees and the rig unturned, the dot product below is cos
        // 20°, about 0.94, so the check can pass 0.9999 only if the rig was really turned.
        camera->GetTransform().SetLocalEulerAngles({0, 40, 0});
        camera->Parent()->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        // Drops the entry an earlier case may have logged, which would otherwise count for this
        // one.
        Log.Clear();
        Finger(c.Path);
        EXPECT_EQ(Log.Contains("Recenter"), c.Tap);
        const glm::quat rig = camera->Parent()->GetTransform().LocalRotation();
        EXPECT_EQ(glm::dot(rig, glm::inverse(camera->GetTransform().LocalRotation())) > 0.9999f,
                  c.Tap);
    }
}

TEST_F(PhotoGesturesTest, OneFingerDragsByVariantAndNotInTheButtonStrip) {
    struct Case {
        const char* What;
        bool IsAR;
        glm::vec2 From;
        // The same upward drag lowers z by 0.35 in screen mode and raises it by 0.35 in free AR,
        // that is 0.0035 per pixel.
        glm::vec3 Moved;  // from (0, 0, 3) by a drag of (+100, +100)
    };
    const Case cases[] = {
        {"screen mode: sideways and in depth", false, {300, 800}, {-0.135f, 0, 3 - 0.35f}},
        {"free AR: in depth only", true, {300, 800}, {0, 0, 3 + 0.35f}},
        {"in the bottom 17.5%", false, {300, 200}, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh build puts the item back at (0, 0, 3), so the cases do not add up. The strip
        // case runs from y 200 to 300 and so never leaves the lowest 336 px.
        Rebuild(c.IsAR, false);
        Finger({c.From, c.From + glm::vec2(50, 50), c.From + glm::vec2(100, 100)});
        const glm::vec3 at = item->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, c.Moved.x, 1e-4f);
        EXPECT_NEAR(at.z, c.Moved.z, 1e-4f);
    }
}

TEST_F(PhotoGesturesTest, PinchScalesFromTheCachedScaleWithinTheRangeOfTheDistance) {
    Build(true, false);  // free AR, three units away: range 3 x (0.2 to 1.2)
    // The fingers end twice as far apart, so the scale goes from 1 to 2.
    TwoFingers(100, 200);
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 2.0f, 1e-3f);
    TwoFingers(100, 500);  // from 2: 10, beyond the range
    EXPECT_NEAR(item->GetTransform().LocalScale().x, handler->scaleRangeMax, 1e-3f);
    // The upper limit grows in a straight line with distance: at 3 units it is 0.75 + 0.45 = 1.2,
    // times three in free AR, so 3.6.
    EXPECT_NEAR(handler->scaleRangeMax, 3 * (0.75f + 11.25f * 3 / 75), 1e-3f);

    // At 75 units or more the range is 2 to 12, three times that in free AR.
    item->GetTransform().SetPosition({0, 0, 90});
    // The range follows the new distance only once a frame has run.
    StepFrames(1);
    EXPECT_FLOAT_EQ(handler->scaleRangeMin, 6);
    EXPECT_FLOAT_EQ(handler->scaleRangeMax, 36);
    Rebuild(false, false);
    item->GetTransform().SetPosition({0, 0, 75});
    StepFrames(1);
    EXPECT_FLOAT_EQ(handler->scaleRangeMin, 2);
    EXPECT_FLOAT_EQ(handler->scaleRangeMax, 12);
}

TEST_F(PhotoGesturesTest, TwoFingersTurnAndScaleOnlyWithRotationEnabled) {
    Build(true, false);
    TwoFingers(100, 150, 10);  // a 10 degree twist turns the character 30 degrees back
    EXPECT_NEAR(item->GetTransform().LocalEulerAngles().y, 330, 0.01f);
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 1.5f, 1e-3f);

    // Unclamped, the next pinch would double 1.5 to 3, still below the limit of 3.6, so an
    // unchanged scale shows that pinching is off and not merely capped.
    handler->enableRotation = false;
    const glm::vec3 euler = item->GetTransform().LocalEulerAngles();
    TwoFingers(100, 200, 20);
    EXPECT_NEAR(item->GetTransform().LocalEulerAngles().y, euler.y, 0.01f);
    EXPECT_NEAR(item->GetTransform().LocalScale().x, 1.5f, 1e-3f);
}

TEST_F(PhotoGesturesTest, PlacementTapsAreCleanTapsAboveTheStripWithTheSelectorClosed) {
    Build(true, true);
    struct Case {
        const char* What;
        std::vector<glm::vec2> Path;
        bool Places;
    };
    const Case cases[] = {
        {"a clean tap", {{540, 1000}, {543, 1003}}, true},
        {"a drag", {{540, 1000}, {540, 1010}}, false},
        {"begun in the bottom 20%", {{540, 300}, {540, 403}, {540, 406}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The counter runs on across cases, so each starts from zero.
        placements = 0;
        Finger(c.Path);
        EXPECT_EQ(placements, c.Places ? 1 : 0);
    }
    manager->CharactersSelector_Toggle();  // open again
    placements = 0;
    Finger({{540, 1000}, {540, 1000}});
    EXPECT_EQ(placements, 0);
}

TEST_F(PhotoGesturesTest, TheHintOpensByItselfOncePerRunAndVariant) {
    Build(false, false);
    engine::GameObject& holder = Engine().CreateObject("Hint");
    engine::GameObject& panel = holder.AddChild("Panel");
    engine::GameObject& help = holder.AddChild("Help");
    auto& hint = holder.AddComponent<game::PinchDragTutorials>();
    hint.Panel = &panel;
    hint.Button = &help;
    StepFrames(1);
    EXPECT_FALSE(panel.ActiveSelf());  // closed on its first frame
    EXPECT_TRUE(help.ActiveSelf());

    hint.Show(false);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(help.ActiveSelf());
    hint.Hide();
    hint.Show(false);
    EXPECT_FALSE(panel.ActiveSelf());  // screen mode had its one
    // Switches the variant on the living manager; a rebuild would call ResetRun and lose the
    // record of the hint already shown.
    manager->IsAR = true;
    hint.Show(false);
    EXPECT_TRUE(panel.ActiveSelf());  // AR has its own
    hint.Hide();
    hint.Show(false);
    EXPECT_FALSE(panel.ActiveSelf());
    hint.Show(true);  // the help button, at any time
    EXPECT_TRUE(panel.ActiveSelf());
}

}  // namespace
