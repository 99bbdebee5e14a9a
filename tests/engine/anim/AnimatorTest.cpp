#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records the named methods animation events call on it.
struct Receiver : Behaviour {
    std::vector<std::string> Calls;
    std::function<void()> OnPing;
    Receiver() {
        RegisterNamed("Ping", [this] {
            Calls.push_back("Ping@" + std::to_string(Engine::Current().FrameCount()));
            if (OnPing) OnPing();
        });
    }
};

class AnimatorTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        StartEmptyScene();
        GameObject& root = Engine().CreateObject("Screen");
        panel = &root.AddChild("Panel");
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
        animator->AddTransition(Animator::ANY_STATE, "Show", "Showing");
        animator->AddTransition(Animator::ANY_STATE, "Hide", "Hiding");
        animator->AddActivation("Showing", *panel, true);
        animator->AddActivation("Hidden", *panel, false);
        animator->AddEvent("Showing", 0.5f, *receiver, "Ping");
    }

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
    uint64_t shownAt = Engine().FrameCount();

    StepSeconds(0.45);
    EXPECT_TRUE(receiver->Calls.empty());
    EXPECT_EQ(animator->CurrentStateName(), "Showing");
    StepSeconds(0.1);
    ASSERT_EQ(receiver->Calls.size(), 1u);
    uint64_t calledAt = std::stoull(receiver->Calls[0].substr(5));
    EXPECT_EQ(calledAt - shownAt, 25u) << "0.5 s at 0.02 s a frame";
    EXPECT_EQ(animator->CurrentStateName(), "Shown");

    StepSeconds(3);
    EXPECT_EQ(receiver->Calls.size(), 1u) << "the event belongs to the appearance only";
    EXPECT_EQ(animator->CurrentStateName(), "Shown");

    animator->SetTrigger("Hide");
    StepSeconds(0.6);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(animator->TriggerHistory(), (std::vector<std::string>{"Show", "Hide"}));
}

TEST_F(AnimatorTest, SpeedEnabledAndTransitionSourcesDecideWhatPlays) {
    BuildScreenStates();
    animator->AddState({.Name = "Bounce", .Length = 0.2f});
    animator->AddTransition("Shown", "Bounce", "Bounce");
    StepFrames(1);

    animator->SetTrigger("Bounce");
    StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "Bounce only leaves Shown";
    EXPECT_TRUE(animator->IsTriggerSet("Bounce")) << "an unused trigger waits";

    animator->SetSpeed(0);
    animator->SetTrigger("Show");
    StepSeconds(2);
    EXPECT_EQ(animator->CurrentStateName(), "Showing") << "speed 0 holds the state";
    EXPECT_TRUE(receiver->Calls.empty());

    animator->SetSpeed(2);
    StepSeconds(0.24);
    EXPECT_TRUE(receiver->Calls.empty());
    StepSeconds(0.04);
    EXPECT_EQ(receiver->Calls.size(), 1u) << "twice the speed, half the time";
    StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Bounce") << "the waiting trigger acts once in Shown";

    animator->SetEnabled(false);
    animator->SetTrigger("Show");
    StepSeconds(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden") << "disabled: back to the start, holding";
    EXPECT_TRUE(animator->IsTriggerSet("Show"));
    animator->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Showing");
}

TEST_F(AnimatorTest, HidingTheObjectRestartsFromTheStartStateWithoutOldTriggers) {
    BuildScreenStates();
    animator->SetTrigger("Show");
    StepSeconds(1);
    ASSERT_EQ(animator->CurrentStateName(), "Shown");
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
    EXPECT_GE(receiver->Calls.size(), 5u);
    EXPECT_LE(receiver->Calls.size(), 6u);

    animator->SetTrigger("Fade");
    StepFrames(1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values.back(), 0);
    StepSeconds(0.5);
    EXPECT_NEAR(values.back(), 0.5f, 0.021f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(values.back(), 1) << "held at the end";
    EXPECT_FLOAT_EQ(animator->StateLength("Fade"), 1);
    EXPECT_FLOAT_EQ(animator->StateLength("None"), 0);
}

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

TEST_F(AnimatorTest, BrokenContentIsReportedAndSkipped) {
    GameObject& other = Engine().CreateObject("Other");
    auto& gone = other.AddComponent<Receiver>();
    animator->AddState({.Name = "A", .Length = 0.1f, .Next = "Missing"});
    animator->AddEvent("A", 0.05f, gone, "Ping");
    animator->AddEvent("A", 0.05f, *receiver, "Pong");
    animator->AddEvent("Nowhere", 0, *receiver, "Ping");
    animator->AddTransition("A", "Go", "Missing");
    Destroy(other);
    EXPECT_FALSE(animator->Play("Missing"));
    animator->SetTrigger("Go");
    StepSeconds(0.3);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_TRUE(Log.Contains("no state 'Nowhere'"));
    EXPECT_TRUE(Log.Contains("the receiver of event 'Ping' in state 'A' is gone"));
    EXPECT_TRUE(Log.Contains("has no method 'Pong'"));
    EXPECT_TRUE(Log.Contains("moves on to 'Missing', which does not exist"));
    EXPECT_TRUE(Log.Contains("trigger 'Go' leads to state 'Missing'"));
}

}  // namespace
