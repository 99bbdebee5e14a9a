#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class InputTest : public testing_support::TestWorld {
protected:
    InputTest() { StartEmptyScene(); }
    Input& Fed() { return engine::Input::Of(Engine()); }
};

TEST_F(InputTest, OneFingerGoesThroughItsPhasesWithFrameDeltas) {
    struct Frame {
        std::optional<glm::vec2> moveTo;
        bool lift;
        TouchPhase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    Fed().FeedTouchDown(3, {100, 200});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(0, 0));

    const std::vector<Frame> frames = {
        {glm::vec2(110, 190), false, TouchPhase::MOVED, {110, 190}, {10, -10}},
        {std::nullopt, false, TouchPhase::STATIONARY, {110, 190}, {0, 0}},
        {glm::vec2(110, 190), false, TouchPhase::STATIONARY, {110, 190}, {0, 0}},
        {glm::vec2(150, 190), false, TouchPhase::MOVED, {150, 190}, {40, 0}},
        {glm::vec2(160, 195), true, TouchPhase::ENDED, {160, 195}, {10, 5}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.moveTo) Fed().FeedTouchMove(3, *f.moveTo);
        if (f.lift) Fed().FeedTouchUp(3, *f.moveTo);
        StepFrames(1);
        ASSERT_EQ(Input::TouchCount(), 1) << "frame " << i;
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.Phase, f.phase) << "frame " << i;
        EXPECT_EQ(t.Position, f.position) << "frame " << i;
        EXPECT_EQ(t.DeltaPosition, f.delta) << "frame " << i;
    }
    StepFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputTest, MovesBetweenFramesAddUpToOneDelta) {
    Fed().FeedTouchDown(0, {10, 10});
    StepFrames(1);
    Fed().FeedTouchMove(0, {13, 10});
    Fed().FeedTouchMove(0, {16, 10});
    Fed().FeedTouchMove(0, {19, 14});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, glm::vec2(9, 4));
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesStillShowBeganThenEnded) {
    Fed().FeedTouchDown(0, {50, 60});
    Fed().FeedTouchUp(0, {50, 60});
    Fed().FeedTouchDown(0, {70, 80});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::ENDED);
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1) << "the second tap of the batch comes next";
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);
    EXPECT_EQ(Input::GetTouch(0).Position, glm::vec2(70, 80));
}

TEST_F(InputTest, TwoFingersKeepTheOrderTheyWentDownIn) {
    Fed().FeedTouchDown(5, {100, 100});
    StepFrames(1);
    Fed().FeedTouchDown(2, {300, 300});
    Fed().FeedTouchMove(5, {90, 100});
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::MOVED);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::BEGAN);
    Fed().FeedTouchCancel(5);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::CANCELED);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::STATIONARY);
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 2);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    auto tap = [&](glm::vec2 at) {
        Fed().FeedTouchDown(0, at);
        StepFrames(1);
        int count = Input::GetTouch(0).TapCount;
        Fed().FeedTouchUp(0, at);
        StepFrames(1);
        return count;
    };
    EXPECT_EQ(tap({200, 200}), 1);
    EXPECT_EQ(tap({205, 198}), 2);
    EXPECT_EQ(tap({200, 200}), 3);
    EXPECT_EQ(tap({600, 600}), 1) << "far away";
    StepSeconds(1);
    EXPECT_EQ(tap({600, 600}), 1) << "too late";
}

TEST_F(InputTest, TheFirstFingerIsThePrimaryPointer) {
    Fed().FeedTouchDown(0, {40, 50});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 50));

    Fed().FeedTouchDown(1, {400, 500});
    Fed().FeedTouchMove(0, {45, 55});
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is no new press";
    EXPECT_EQ(Input::MousePosition(), glm::vec2(45, 55));

    Fed().FeedTouchUp(0, {45, 55});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(45, 55)) << "the pointer stays where it left";
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TheMouseIsThePointerWithoutFingers) {
    Fed().FeedPointerMove({10, 20});
    StepFrames(1);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Fed().FeedPointerDown({30, 40});
    Fed().FeedPointerUp({30, 40});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a click between two frames is not lost";
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MisuseIsReportedAndReadsAsNothing) {
    Fed().FeedPointerDown({1, 1}, 7);
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);
    EXPECT_EQ(Log.Errors().size(), 3u);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    Fed().FeedText("ol");
    Fed().FeedText("á");
    StepFrames(1);
    EXPECT_EQ(Input::InputString(), "olá");
    StepFrames(1);
    EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
