/*
 * Drives an Animator through simulated frames and checks which state it is in, which events it
 * fires and what its tracks write to their targets. Each fixture test builds its states on a fresh
 * scene, sets triggers or parameters, steps the world, then reads the state name, the receiver's
 * recorded calls or the target's properties. The ease curves are checked on their own, without a
 * world. The time checks rest on a frame of 0.02 s, so tolerances and margins are sized to a frame
 * or two. Mistakes in the content are expected to show up as log messages while the animator
 * carries on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records the named methods animation events call on it.
struct Receiver : Behaviour {
    // One entry per call, the name joined to the frame it came in, such as "Ping@27", so a test
    // can check both how often and when an event fired.
    std::vector<std::string> Calls;
    // Runs after the call has been recorded, so a callback that moves the animator to another
    // state still leaves its own call in the list. Left empty, it is skipped.
    std::function<void()> OnPing;
    Receiver() {
        RegisterNamed("Ping", [this] {
            Calls.push_back("Ping@" + std::to_string(Engine::Current().FrameCount()));
            if (OnPing) OnPing();
        });
    }
};

// The animator and the receiver sit on the root while the panel is a child, so an activation track
// can switch the panel off without disabling the animator that has to switch it on again.
class AnimatorTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        StartEmptyScene();
        GameObject& root = Engine().CreateObject("Screen");
        panel = &root.AddChild("Panel");
        // Starts hidden, so that finding it active later proves that the Showing state switched it
        // on.
        panel->SetActive(false);
        animator = &root.AddComponent<Animator>();
        receiver = &root.AddComponent<Receiver>();
    }

    // The shape the main scene's screens use: hidden until "Show", then a half-second
    // appearance that calls back at its end and rests shown until "Hide".
    void BuildScreenStates() {
        animator->AddState({.Name = "Hidden"});
        animator->AddState({.Name = "Showing", .Length = 0.5f, .Next = "Shown"});
        animator->AddState({.Name = "Shown", .Length = 1, .Loop = true});
        animator->AddState({.Name = "Hiding", .Length = 0.5f, .Next = "Hidden"});
        // From any state, so Show and Hide also act in the middle of an appearance or a
        // disappearance.
        animator->AddTransition(Animator::ANY_STATE, "Show", "Showing");
        animator->AddTransition(Animator::ANY_STATE, "Hide", "Hiding");
        animator->AddActivation("Showing", *panel, true);
        // Hiding has no activation of its own: the panel's switching off hangs on reaching Hidden,
        // after the half second of Hiding.
        animator->AddActivation("Hidden", *panel, false);
        // The event's time equals the state's length, so it is due at the very moment the state
        // moves on to Shown. It must still fire then and not be lost in the change.
        animator->AddEvent("Showing", 0.5f, *receiver, "Ping");
    }

    // Plain pointers into the scene, filled by SetUp for each test; the fixture does not delete
    // what they point to.
    GameObject* panel = nullptr;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, TriggersMoveThroughStatesAndEventsFireWhenAStateHasPlayed) {
    BuildScreenStates();
    EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "the first state is the start state";
    StepFrames(1);

    animator->SetTrigger("Show");
    StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Showing")
        << "a trigger set before LateUpdate acts that frame";
    EXPECT_FALSE(animator->IsTriggerSet("Show")) << "the transition consumes its trigger";
    EXPECT_TRUE(panel->ActiveSelf());
    // The frame in which Showing was entered, at time 0 of the state; the event's delay is counted
    // from here.
    uint64_t shownAt = Engine().FrameCount();

    // 0.45 s stops short of the event at 0.5 s, and the further 0.1 s below passes it, so the call
    // must fall between the two checks.
    StepSeconds(0.45);
    EXPECT_TRUE(receiver->Calls.empty());
    EXPECT_EQ(animator->CurrentStateName(), "Showing");
    StepSeconds(0.1);
    ASSERT_EQ(receiver->Calls.size(), 1u);
    // Skips the five characters of "Ping@" to read the frame number behind them: 0.5 / 0.02 gives
    // the 25 frames expected.
    uint64_t calledAt = std::stoull(receiver->Calls[0].substr(5));
    EXPECT_EQ(calledAt - shownAt, 25u) << "0.5 s at 0.02 s a frame";
    EXPECT_EQ(animator->CurrentStateName(), "Shown");

    // Three rounds of the one-second Shown loop, which must not bring back the event of the state
    // before.
    StepSeconds(3);
    EXPECT_EQ(receiver->Calls.size(), 1u) << "the event belongs to the appearance only";
    EXPECT_EQ(animator->CurrentStateName(), "Shown");

    animator->SetTrigger("Hide");
    // The half second of Hiding plus some slack for the frame that enters it and the one that
    // moves on.
    StepSeconds(0.6);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(animator->TriggerHistory(), (std::vector<std::string>{"Show", "Hide"}));
}

// The order matters here: the Bounce trigger set first stays pending through the speed changes and
// is used up once Shown is reached.
TEST_F(AnimatorTest, SpeedEnabledAndTransitionSourcesDecideWhatPlays) {
    BuildScreenStates();
    animator->AddState({.Name = "Bounce", .Length = 0.2f});
    animator->AddTransition("Shown", "Bounce", "Bounce");
    StepFrames(1);

    animator->SetTrigger("Bounce");
    StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "Bounce only leaves Shown";
    EXPECT_TRUE(animator->IsTriggerSet("Bounce")) << "an unused trigger waits";

    // Speed 0 stops the time within a state, not the transitions: Show still leads from Hidden to
    // Showing, which then stays at its start.
    animator->SetSpeed(0);
    animator->SetTrigger("Show");
    StepSeconds(2);
    EXPECT_EQ(animator->CurrentStateName(), "Showing") << "speed 0 holds the state";
    EXPECT_TRUE(receiver->Calls.empty());

    animator->SetSpeed(2);
    // At speed 2 this is 0.48 s of state time, just short of the event at 0.5 s; the next 0.04 s
    // brings it to 0.56 s.
    StepSeconds(0.24);
    EXPECT_TRUE(receiver->Calls.empty());
    StepSeconds(0.04);
    EXPECT_EQ(receiver->Calls.size(), 1u) << "twice the speed, half the time";
    StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Bounce") << "the waiting trigger acts once in Shown";

    // Disabling drops the current state but does not stop triggers from being set: Show waits
    // through the disabled second and acts in the first frame after enabling.
    animator->SetEnabled(false);
    animator->SetTrigger("Show");
    StepSeconds(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "disabled: back to the start, holding";
    EXPECT_TRUE(animator->IsTriggerSet("Show"));
    animator->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Showing");
}

// Unlike a trigger set while the component is disabled, one pending when the object is switched
// off is forgotten. The checks follow without a step, so the reset must be done by the time
// SetActive returns.
TEST_F(AnimatorTest, HidingTheObjectRestartsFromTheStartStateWithoutOldTriggers) {
    BuildScreenStates();
    animator->SetTrigger("Show");
    StepSeconds(1);
    ASSERT_EQ(animator->CurrentStateName(), "Shown");
    // No transition uses this trigger, so it could not have been consumed; if it is gone
    // afterwards, the restart cleared it.
    animator->SetTrigger("Nothing");
    animator->Owner().SetActive(false);
    animator->Owner().SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FALSE(animator->IsTriggerSet("Nothing"));
}

TEST_F(AnimatorTest, LoopsRepeatTheirEventsAndCurvesFollowTheState) {
    std::vector<float> values;
    animator->AddState({.Name = "Spin", .Length = 0.1f, .Loop = true});
    animator->AddState({.Name = "Fade", .Length = 1});
    animator->AddEvent("Spin", 0, *receiver, "Ping");
    animator->AddCurve("Fade", 0, 1, [&](float v) { values.push_back(v); });
    animator->AddTransition("Spin", "Fade", "Fade");

    StepSeconds(0.5);
    // 0.5 s holds five rounds of 0.1 s. The sixth call depends on whether the last frame already
    // falls on the start of the next round, hence the range.
    EXPECT_GE(receiver->Calls.size(), 5u);
    EXPECT_LE(receiver->Calls.size(), 6u);

    animator->SetTrigger("Fade");
    StepFrames(1);
    // The curve is applied in the frame that enters the state, at time 0, so the first value is
    // the start value and not one frame further on.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values.back(), 0);
    StepSeconds(0.5);
    // The curve runs from 0 to 1 over one second, so half a second gives 0.5, give or take one
    // 0.02 s frame.
    EXPECT_NEAR(values.back(), 0.5f, 0.021f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(values.back(), 1) << "held at the end";
    EXPECT_FLOAT_EQ(animator->StateLength("Fade"), 1);
    // An unknown state reads as length 0 rather than failing.
    EXPECT_FLOAT_EQ(animator->StateLength("None"), 0);
}

// Two events are due at the same time and the first one calls Play. The second must then be
// dropped, and so must A's own move to C, or the animator would leave the state the callback
// chose.
TEST_F(AnimatorTest, EventsThatMoveTheAnimatorEndTheRestOfTheState) {
    animator->AddState({.Name = "A", .Length = 0.1f, .Next = "C"});
    animator->AddState({.Name = "B", .Length = 1});
    animator->AddState({.Name = "C", .Length = 1});
    animator->AddEvent("A", 0.05f, *receiver, "Ping");
    animator->AddEvent("A", 0.05f, *receiver, "Ping");
    receiver->OnPing = [this] { animator->Play("B"); };
    StepSeconds(0.3);
    EXPECT_EQ(receiver->Calls.size(), 1u);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

// The broken parts are accepted while building and reported at the latest when they are played.
// None of them may move the animator out of A or stop the remaining events from being handled.
TEST_F(AnimatorTest, BrokenContentIsReportedAndSkipped) {
    GameObject& other = Engine().CreateObject("Other");
    auto& gone = other.AddComponent<Receiver>();
    animator->AddState({.Name = "A", .Length = 0.1f, .Next = "Missing"});
    animator->AddEvent("A", 0.05f, gone, "Ping");
    animator->AddEvent("A", 0.05f, *receiver, "Pong");
    animator->AddEvent("Nowhere", 0, *receiver, "Ping");
    animator->AddTransition("A", "Go", "Missing");
    // Destroyed after the event was bound to it, so the animator finds the receiver gone when the
    // event comes due at 0.05 s.
    Destroy(other);
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_TRUE(Log.Contains("has no state 'Missing' to play"));
    animator->SetTrigger("Go");
    StepSeconds(0.3);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_TRUE(Log.Contains("no state 'Nowhere'"));
    EXPECT_TRUE(Log.Contains("the receiver of event 'Ping' in state 'A' is gone"));
    EXPECT_TRUE(Log.Contains("has no method 'Pong'"));
    EXPECT_TRUE(Log.Contains("moves on to 'Missing', which does not exist"));
    EXPECT_TRUE(Log.Contains("trigger 'Go' leads to state 'Missing'"));
}

TEST(AnimatorEaseTest, EveryEaseStartsAndEndsOnItsKeysAndShapesTheWayBetween) {
    struct Case {
        Ease Kind;
        float AtQuarter;  // share of the way at a quarter of the span
    };
    // The values at a quarter follow from cubic shapes: IN is 0.25³ = 0.015625, OUT is 1 - 0.75³ =
    // 0.578125 and IN_OUT is 4 · 0.25³ = 0.0625. STEP stays at 0 until the end of the span.
    const Case cases[] = {{Ease::LINEAR, 0.25f},   {Ease::IN, 0.015625f}, {Ease::OUT, 0.578125f},
                          {Ease::IN_OUT, 0.0625f}, {Ease::BACK, 0.8174f}, {Ease::STEP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        EXPECT_FLOAT_EQ(Eased(c.Kind, 0), 0);
        EXPECT_FLOAT_EQ(Eased(c.Kind, 1), 1);
        EXPECT_NEAR(Eased(c.Kind, 0.25f), c.AtQuarter, 1e-3f);
        EXPECT_FLOAT_EQ(Eased(c.Kind, -1), 0) << "clamped before the span";
        EXPECT_FLOAT_EQ(Eased(c.Kind, 2), 1) << "clamped after it";
    }
    EXPECT_GT(Eased(Ease::BACK, 0.7f), 1) << "back overshoots before it settles";
}

// Checks several tracks of one state at the same moment, each with its own key times, and then
// what remains of them after the state is left.
TEST_F(AnimatorTest, TracksMoveTurnSizeAndTintTheirTargetAlongTheKeys) {
    auto& image = panel->AddComponent<Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1});
    panel->SetActive(true);
    animator->AddState({.Name = "Still"});
    animator->AddState({.Name = "Go", .Length = 1.0f, .Next = "Still"});
    animator->AddTransition(Animator::ANY_STATE, "Go", "Go");
    animator->AddPositionKeys("Go", *panel, {{0.2f, {0, 0, 0}}, {0.6f, {100, 0, 0}}});
    // The ease belongs to the key being approached: STEP on the second key keeps the scale at 1
    // until 1.0 s and then jumps to 2.
    animator->AddScaleKeys("Go", *panel, {{0, {1, 1, 1}}, {1.0f, {2, 2, 1}, Ease::STEP}});
    animator->AddRotationKeys("Go", *panel, {{0, {0, 0, 0}}, {1.0f, {0, 0, 90}}});
    animator->AddAlphaKeys("Go", *panel, {{0, 1}, {1.0f, 0}});
    animator->AddPositionKeys("Still", *panel, {{0, {-5, 0, 0}}, {3, {-9, 0, 0}}});
    StepFrames(1);
    EXPECT_EQ(panel->GetTransform().LocalPosition(), glm::vec3(-9, 0, 0))
        << "a state of no length rests on its last keys";

    animator->SetTrigger("Go");
    StepFrames(1);
    EXPECT_EQ(panel->GetTransform().LocalPosition(), glm::vec3(0)) << "held before the first key";
    StepSeconds(0.4);  // 0.4 s into the state: half way between the two position keys
    const Transform& t = panel->GetTransform();
    // At 0.4 s the position is (0.4 - 0.2) / (0.6 - 0.2) = half of 100, the rotation 0.4 · 90 = 36
    // degrees and the alpha 1 - 0.4 = 0.6.
    EXPECT_NEAR(t.LocalPosition().x, 50, 0.01f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1)) << "a step holds until its key";
    EXPECT_NEAR(t.LocalEulerAngles().z, 36, 0.01f);
    EXPECT_NEAR(image.GetColor().A, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(image.GetColor().R, 0.2f) << "alpha keys keep the colour";
    StepSeconds(0.3);
    EXPECT_NEAR(t.LocalPosition().x, 100, 1e-4f) << "held after the last key";

    StepSeconds(0.35);  // the state has played through: the end values stay, then Still's apply
    EXPECT_EQ(animator->CurrentStateName(), "Still");
    // Still has no scale or alpha track, so Go's end values stay, while its position track
    // overwrites Go's 100 with -9.
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 2, 1));
    EXPECT_NEAR(image.GetColor().A, 0, 1e-4f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(-9, 0, 0));
}

// Keys are read at the time within the round, so the second round must bring back the first sprite
// and the starting colour.
TEST_F(AnimatorTest, LoopingTracksWrapAndSpriteAndColourKeysSwapWhatIsDrawn) {
    GameObject& thing = Engine().CreateObject("Thing");
    auto& renderer = thing.AddComponent<SpriteRenderer>();
    auto first = std::make_shared<Sprite>("first", nullptr, Rect{});
    auto second = std::make_shared<Sprite>("second", nullptr, Rect{});
    animator->AddState({.Name = "Blink", .Length = 1.0f, .Loop = true});
    animator->AddSpriteKeys("Blink", thing, {{0, first}, {0.5f, second}});
    animator->AddColorKeys("Blink", thing, {{0, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}});
    StepFrames(1);
    EXPECT_EQ(renderer.GetSprite(), first);
    StepSeconds(0.6);
    EXPECT_EQ(renderer.GetSprite(), second);
    // At 0.6 s the way from red to blue leaves 1 - 0.6 = 0.4 of red and 0.6 of blue. After 1.1 s
    // the round is at 0.1 s, which gives the 0.9 of red below.
    EXPECT_NEAR(renderer.GetColor().R, 0.4f, 0.021f);
    EXPECT_NEAR(renderer.GetColor().B, 0.6f, 0.021f);
    StepSeconds(0.5);  // into the second round
    EXPECT_EQ(renderer.GetSprite(), first);
    EXPECT_NEAR(renderer.GetColor().R, 0.9f, 0.021f);
}

TEST_F(AnimatorTest, AStateCanPlayAtTheSpeedOfAFloatParameter) {
    std::vector<float> values;
    animator->AddState({.Name = "Beat", .Length = 1.0f, .SpeedFloat = "Speed"});
    animator->AddCurve("Beat", 0, 1, [&](float v) { values.push_back(v); });
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(values.back(), 0) << "an unset parameter reads 0 and holds the state";
    animator->SetFloat("Speed", 2);
    StepSeconds(0.2);
    // 0.2 s at speed 2 is 0.4 s of the state. The tolerance is one frame at that speed, 0.04 s,
    // plus rounding.
    EXPECT_NEAR(values.back(), 0.4f, 0.041f);
    animator->SetFloat("Speed", -3);
    StepSeconds(0.2);
    EXPECT_NEAR(values.back(), 0.4f, 0.041f) << "a negative speed holds it as well";
}

// A refused track leaves a message naming its state, and the animator can still be stepped
// afterwards.
TEST_F(AnimatorTest, TracksWithoutKeysOrStateAreRefused) {
    animator->AddState({.Name = "A", .Length = 1});
    animator->AddPositionKeys("A", *panel, {});
    animator->AddScaleKeys("Nowhere", *panel, {{0, {1, 1, 1}}});
    animator->AddSpriteKeys("A", *panel, {});
    StepSeconds(0.1);
    EXPECT_TRUE(Log.Contains("a track of state 'A' needs at least one key"));
    EXPECT_TRUE(Log.Contains("no state 'Nowhere' to add a track"));
    EXPECT_TRUE(Log.Contains("a sprite track of state 'A' needs at least one key"));
}

}  // namespace
