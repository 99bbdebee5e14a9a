#include <gtest/gtest.h>

#include "shell/desktop/MouseFingers.h"

namespace shell {
namespace {

// A 1080x1920 phone in a 540x960 window: window pixel (x, y) is the screen point
// (2x + 1, 1919 - 2y); the screen's centre is (540, 960).
class MouseFingersTest : public ::testing::Test {
protected:
    // What the game sees of the fingers in its next frame.
    const std::vector<engine::Touch>& Frame() {
        input.BeginFrame();
        return input.FrameTouches();
    }

    static void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1.5f) << actual.x << "," << actual.y;
        EXPECT_NEAR(actual.y, expected.y, 1.5f) << actual.x << "," << actual.y;
    }

    engine::Input input;
    ScreenMapping mapping{{1080, 1920}, {540, 960}};
    MouseFingers fingers{input, mapping};
};

TEST_F(MouseFingersTest, TheLeftButtonIsOneFingerThatKeepsToTheScreen) {
    fingers.Press(100, 200, FingerMode::ONE);
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(input.FrameTouches()[0].Phase, engine::TouchPhase::BEGAN);
    EXPECT_EQ(input.FrameTouches()[0].Position, glm::vec2(201, 1519));

    fingers.Move(110, 200);
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(input.FrameTouches()[0].Phase, engine::TouchPhase::MOVED);
    EXPECT_EQ(input.FrameTouches()[0].Position, glm::vec2(221, 1519));

    fingers.Release(600, 200);  // let go right of the window
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(input.FrameTouches()[0].Phase, engine::TouchPhase::ENDED);
    EXPECT_EQ(input.FrameTouches()[0].Position, glm::vec2(1080, 1519));
    EXPECT_FALSE(fingers.Touching());

    fingers.Move(120, 200);  // the mouse moving on touches nothing
    EXPECT_TRUE(Frame().empty());
}

TEST_F(MouseFingersTest, APressOnABarTouchesNothing) {
    mapping.Resize({1000, 960});
    fingers.Press(100, 100, FingerMode::ONE);
    fingers.Move(300, 100);
    fingers.Release(300, 100);
    EXPECT_FALSE(fingers.Touching());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(MouseFingersTest, TwoFingerModesMirrorAroundTheCentre) {
    // Pressed right of the centre (screen 741, 959: 201 right, 1 below), then dragged up and in
    // to (541, 1439: 479 from the centre).
    struct Case {
        FingerMode Mode;
        glm::vec2 FirstAfterDrag;
    };
    const Case cases[] = {
        {FingerMode::PINCH, {1019, 957.6f}},    // the direction stays, the spread follows
        {FingerMode::TWIST, {540, 960 + 201}},  // the spread stays, the direction follows
        {FingerMode::FREE, {541, 1439}},        // the first finger is under the mouse
    };
    for (const Case& c : cases) {
        engine::Input caseInput;
        MouseFingers caseFingers(caseInput, mapping);
        caseFingers.Press(370, 480, c.Mode);
        caseInput.BeginFrame();
        ASSERT_EQ(caseInput.FrameTouches().size(), 2u);
        ExpectNear(caseInput.FrameTouches()[0].Position, {741, 959});
        ExpectNear(caseInput.FrameTouches()[1].Position, {339, 961});

        caseFingers.Move(270, 240);
        caseInput.BeginFrame();
        const std::vector<engine::Touch>& touches = caseInput.FrameTouches();
        ASSERT_EQ(touches.size(), 2u);
        ExpectNear(touches[0].Position, c.FirstAfterDrag);
        ExpectNear(touches[1].Position, glm::vec2(1080, 1920) - c.FirstAfterDrag);

        caseFingers.Release(270, 240);
        caseInput.BeginFrame();
        EXPECT_EQ(caseInput.FrameTouches()[0].Phase, engine::TouchPhase::ENDED);
        EXPECT_EQ(caseInput.FrameTouches()[1].Phase, engine::TouchPhase::ENDED);
    }
}

TEST_F(MouseFingersTest, TwoFingersNeverMeetOnTheCentre) {
    fingers.Press(270, 480, FingerMode::PINCH);
    const std::vector<engine::Touch>& touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(glm::distance(touches[0].Position, touches[1].Position), MouseFingers::MIN_SPREAD,
                0.01f);
    ExpectNear((touches[0].Position + touches[1].Position) / 2.0f, {540, 960});
}

TEST_F(MouseFingersTest, FingersStayOnTheScreenWhenTheGestureWouldLeaveIt) {
    fingers.Press(500, 480, FingerMode::TWIST);  // 461 pixels right of the centre
    fingers.Move(270, 0);                        // twisted to point up: 960 + 461 fits
    fingers.Move(270, 959);                      // and down
    input.BeginFrame();
    for (const engine::Touch& touch : input.FrameTouches()) {
        EXPECT_GE(touch.Position.y, 0);
        EXPECT_LE(touch.Position.y, 1920);
    }
    fingers.Press(0, 0, FingerMode::FREE);  // a second press while the button is down: ignored
    ASSERT_EQ(Frame().size(), 2u);
}

TEST_F(MouseFingersTest, LosingTheWindowTakesTheFingersAway) {
    fingers.Press(370, 480, FingerMode::FREE);
    Frame();
    fingers.Cancel();
    const std::vector<engine::Touch>& touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].Phase, engine::TouchPhase::CANCELED);
    EXPECT_EQ(touches[1].Phase, engine::TouchPhase::CANCELED);
    EXPECT_FALSE(fingers.Touching());
    fingers.Release(370, 480);  // the button's release arrives after: nothing more
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace shell
