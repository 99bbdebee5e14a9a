#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace {

using engine::GestureRecognizer;
using engine::Touch;
using engine::TouchPhase;

// What the handlers heard, one line per event.
struct Heard {
    std::vector<std::string> Lines;
    void Add(const std::string& kind, float value) {
        Lines.push_back(kind + " " + std::to_string(static_cast<int>(std::lround(value))));
    }
};

Touch Finger(int id, glm::vec2 at, glm::vec2 moved, TouchPhase phase = TouchPhase::MOVED) {
    return {id, phase, at, moved, 1};
}

class GestureRecognizerTest : public testing_support::TestWorld {
protected:
    GestureRecognizer& Make() {
        engine::Scene& scene = StartEmptyScene();
        return scene.CreateObject("Gestures").AddComponent<GestureRecognizer>();
    }
    void Listen(GestureRecognizer& gestures, Heard& heard) {
        subscriptions.push_back(gestures.OnPanning([&heard](const engine::GestureInfoPan& p) {
            heard.Add("pan", p.DeltaDirection.x + p.DeltaDirection.y);
        }));
        subscriptions.push_back(gestures.OnPinching(
            [&heard](const engine::GestureInfoZoom& z) { heard.Add("pinch", z.DeltaDistance); }));
        subscriptions.push_back(gestures.OnStretching(
            [&heard](const engine::GestureInfoZoom& z) { heard.Add("stretch", z.DeltaDistance); }));
        subscriptions.push_back(gestures.OnTwisting([&heard](const engine::GestureInfoTwist& t) {
            heard.Add(t.Clockwise ? "twist-cw" : "twist-ccw", t.DeltaDistance);
        }));
    }
    std::vector<GestureRecognizer::Subscription> subscriptions;
};

TEST_F(GestureRecognizerTest, OneFingerPansAndTwoFingersZoomOrTwistWhicheverTheyStartWith) {
    GestureRecognizer& gestures = Make();
    Heard heard;
    Listen(gestures, heard);

    // One finger: each movement is a pan step; a still finger says nothing.
    gestures.Process({Finger(0, {100, 100}, {0, 0}, TouchPhase::BEGAN)});
    gestures.Process({Finger(0, {130, 100}, {30, 0})});
    gestures.Process({Finger(0, {130, 100}, {0, 0}, TouchPhase::STATIONARY)});
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"pan 30"}));
    heard.Lines.clear();

    // Two fingers closing: a pinch from the step that passes the start threshold on.
    const glm::vec2 centre{500, 500};
    auto pair = [&](float half, float degrees, float halfBefore, float degreesBefore) {
        auto at = [&](float h, float d, float sign) {
            float r = glm::radians(d);
            return centre + sign * h * glm::vec2(std::cos(r), std::sin(r));
        };
        glm::vec2 a = at(half, degrees, -1), b = at(half, degrees, 1);
        glm::vec2 a0 = at(halfBefore, degreesBefore, -1), b0 = at(halfBefore, degreesBefore, 1);
        return std::vector<Touch>{Finger(0, a, a - a0), Finger(1, b, b - b0)};
    };
    gestures.Process(
        {Finger(0, {400, 500}, {0, 0}), Finger(1, {600, 500}, {0, 0}, TouchPhase::BEGAN)});
    gestures.Process(pair(97, 0, 100, 0));    // 6 px closer: not yet known
    gestures.Process(pair(92, 0, 97, 0));     // 10 more: a zoom, and a pinch
    gestures.Process(pair(100, 0, 92, 0));    // opening again: a stretch of the same gesture
    gestures.Process(pair(100, 30, 100, 0));  // turning now: still a zoom, no twist
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"pinch 10", "stretch 16"}));
    heard.Lines.clear();

    // Lifting the fingers ends the gesture; a new pair that turns is a twist, anticlockwise
    // when the angle grows (screen y points up).
    gestures.Process({});
    gestures.Process({Finger(0, {400, 500}, {0, 0}, TouchPhase::BEGAN),
                      Finger(1, {600, 500}, {0, 0}, TouchPhase::BEGAN)});
    gestures.Process(pair(100, 10, 100, 0));
    gestures.Process(pair(100, 0, 100, 10));
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"twist-ccw 10", "twist-cw 10"}));
}

TEST_F(GestureRecognizerTest, ASubscriptionEndsItsRegistrationWhenItGoesAndOutlivesTheRecognizer) {
    GestureRecognizer& gestures = Make();
    Heard heard;
    {
        GestureRecognizer::Subscription scoped = gestures.OnPanning(
            [&heard](const engine::GestureInfoPan& p) { heard.Add("pan", p.DeltaDirection.x); });
        GestureRecognizer::Subscription moved = std::move(scoped);
        EXPECT_FALSE(scoped.Active());
        EXPECT_TRUE(moved.Active());
        gestures.Process({Finger(0, {10, 10}, {5, 0})});
    }
    gestures.Process({Finger(0, {20, 10}, {10, 0})});
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"pan 5"}));

    // The engine's own touches reach it each frame through Update.
    GestureRecognizer::Subscription kept = gestures.OnPanning(
        [&heard](const engine::GestureInfoPan& p) { heard.Add("pan", p.DeltaDirection.y); });
    engine::Input::Of(Engine()).FeedTouchDown(0, {100, 100});
    StepFrames(1);
    engine::Input::Of(Engine()).FeedTouchMove(0, {100, 140});
    StepFrames(1);
    EXPECT_EQ(heard.Lines, (std::vector<std::string>{"pan 5", "pan 40"}));

    engine::Destroy(gestures.Owner());
    StepFrames(1);
    EXPECT_FALSE(kept.Active());
    kept.Reset();  // harmless once the recogniser is gone
}

}  // namespace
