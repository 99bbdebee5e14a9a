/*
 * Checks how the capture arena's figures behave: the hero's arms carried by the camera, the
 * villains' cages looked up by ID, and the animation driver of a caged villain. The first fixture
 * starts the whole game and reaches the arms and cages through their shared Instance. The second
 * builds a small villain by hand from three animators and one driver, then judges it by the
 * triggers each animator has received as time is stepped. Those timings build on each other, so
 * the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "game/app/GameController.h"
#include "game/capture/CharacterAnimator.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/capture/EnemyWinsAnimEvent.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

using game::CharacterArmsController;

namespace {

// Compares each axis with a tolerance of 0.0001, since changing parents under a turned camera goes
// through float arithmetic that need not give back the exact bits.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class ArenaCharactersTest : public testing_support::GameWorld {
protected:
    void SetUp() override {
        StartGame();
        StepFrames(2);
        ASSERT_TRUE(CharacterArmsController::Instance);
    }
    // Returns a reference, so an unknown ID throws and fails the test instead of giving back null.
    engine::GameObject& Arms(const std::string& id) {
        for (auto& item : CharacterArmsController::Instance->CharacterArms)
            if (item->Character->ID == id) return item->Owner();
        throw std::runtime_error("no arms for " + id);
    }
    // A camera somewhere in the arena, turned, as the capture scene has one.
    engine::GameObject& Camera() {
        engine::GameObject& camera = Engine().CreateObject("Main Camera");
        camera.Tag = CharacterArmsController::MAIN_CAMERA_TAG;
        camera.GetTransform().SetPosition({2, 1.5f, -4});
        camera.GetTransform().SetEulerAngles({10, 35, 0});
        return camera;
    }
};

TEST_F(ArenaCharactersTest, ShownArmsRideTheCameraAndReturnToTheirRestPoseWhenHidden) {
    for (bool isAR : {false, true}) {
        SCOPED_TRACE(isAR ? "AR" : "3D");
        engine::GameObject& camera = Camera();
        auto& arms = *CharacterArmsController::Instance;
        engine::GameObject& kesso = Arms("kesso");
        // A rest rotation other than zero, so that coming back to it differs from merely being
        // reset.
        kesso.GetTransform().SetEulerAngles({0, 90, 5});
        glm::vec3 restPosition = kesso.GetTransform().Position();
        glm::vec3 restAngles = kesso.GetTransform().EulerAngles();
        engine::GameObject* restParent = kesso.Parent();

        // Switched on first so that showing kesso has something to hide.
        Arms("ravok").SetActive(true);
        arms.ShowOrHideByID("kesso", true, isAR);
        EXPECT_TRUE(kesso.ActiveSelf());
        EXPECT_FALSE(Arms("ravok").ActiveSelf()) << "one hero's arms at a time";
        EXPECT_FALSE(Arms("ilvane").ActiveSelf());
        EXPECT_EQ(kesso.Parent(), &camera);
        // The position is a world position, as it changes below when only the camera moves. On
        // being shown the arms therefore stay at their rest place despite the new parent, shifted
        // by AR_OFFSET in AR.
        glm::vec3 expected =
            isAR ? restPosition + CharacterArmsController::AR_OFFSET : restPosition;
        EXPECT_TRUE(Near(kesso.GetTransform().Position(), expected));

        camera.GetTransform().SetPosition({-3, 0, 7});
        EXPECT_FALSE(Near(kesso.GetTransform().Position(), expected)) << "they follow the camera";

        // The AR flag is false here even in the AR round, so the rest pose has to return in full
        // without the caller saying how the arms were shown.
        arms.ShowOrHideByID("kesso", false, false);
        EXPECT_FALSE(kesso.ActiveSelf());
        EXPECT_EQ(kesso.Parent(), restParent);
        EXPECT_TRUE(Near(kesso.GetTransform().Position(), restPosition));
        EXPECT_TRUE(Near(kesso.GetTransform().EulerAngles(), restAngles));
        // Done after hiding, when the arms are back under their old parent and no longer belong to
        // the camera. The frame that follows clears the way for the next round's own camera.
        engine::Destroy(camera);
        StepFrames(1);
    }
}

TEST_F(ArenaCharactersTest, CagesAreFoundByVillainAndLeaveTheOthersAlone) {
    auto& cages = *game::CharacterArrestedController::Instance;
    engine::GameObject* krazzo = cages.ShowOrHideByID("krazzo", true);
    ASSERT_NE(krazzo, nullptr);
    EXPECT_TRUE(krazzo->ActiveSelf());
    EXPECT_EQ(cages.GetCharacterScreenItem("krazzo")->Character->Name, "Krazzo");
    EXPECT_EQ(cages.ShowOrHideByID("ravok", true), nullptr) << "heroes have no cage";
    EXPECT_EQ(cages.GetCharacterScreenItem("nobody"), nullptr);
    // Hiding still returns the cage, so the result can be used directly. Unlike the arms, cages
    // are independent: krazzo stays shown while another is switched.
    EXPECT_FALSE(cages.ShowOrHideByID("ladysombra", false)->ActiveSelf());
    EXPECT_TRUE(krazzo->ActiveSelf());
    EXPECT_EQ(CharacterArmsController::Instance->GetCharacter("ladysombra")->Name, "Lady Sombra");
}

TEST_F(ArenaCharactersTest, TheMenuAndTheIntroductionPutEveryHerosArmsAway) {
    Arms("ilvane").SetActive(true);
    StepSeconds(3.2);
    ASSERT_EQ(CurrentState(), static_cast<int>(game::GameStateEnum::REGISTER));
    // Switched on again right before the change, so that the check below depends on entering the
    // menu.
    Arms("ilvane").SetActive(true);
    ChangeStateAndWait(game::GameStateEnum::MENU);
    EXPECT_FALSE(Arms("ilvane").ActiveSelf());
}

// The villain's body from the content, driven by the component alone.
class CharacterAnimatorTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        StartEmptyScene();
        // The pause between poses varies, so a fixed seed keeps the pose counts the same on every
        // run.
        engine::Random::Seed(7);
        engine::GameObject& root = Engine().CreateObject("Cage_test");
        Engine().BuildDeferred([&] {
            group = &root.AddComponent<engine::Animator>();
            body = &root.AddChild("Body").AddComponent<engine::Animator>();
            body->AddState({.Name = "Idle1", .Length = 2, .Loop = true});
            body->AddState({.Name = "Idle2", .Length = 2, .Loop = true});
            // A hit ends by itself after 0.8 seconds and goes on to Idle1, whereas Win names no
            // following state.
            body->AddState({.Name = "Hit", .Length = 0.8f, .Next = "Idle1"});
            body->AddState({.Name = "Win", .Length = 1});
            // Each state can be entered from anywhere by a trigger of its own name, so firing
            // "Hit" plays Hit whatever the body is doing.
            for (const char* state : {"Idle1", "Idle2", "Hit", "Win"})
                body->AddTransition(engine::Animator::ANY_STATE, state, state);
            cage = &root.AddChild("Cage").AddComponent<engine::Animator>();
            driver = &root.AddComponent<game::CharacterAnimator>();
            driver->ParentAnimatorController = group;
            driver->AnimatorController = body;
            // The group and the cage get no states here; the tests read only which triggers
            // reached them.
            driver->CageAnimatorController = cage;
            driver->Idles = {"Idle1", "Idle2"};
        });
    }
    // Counts triggers fired on the body, not states entered, so the automatic return from Hit to
    // Idle1 adds nothing.
    size_t IdlesFired() const {
        const auto& history = body->TriggerHistory();
        return static_cast<size_t>(
            std::count_if(history.begin(), history.end(),
                          [](const std::string& t) { return t.starts_with("Idle"); }));
    }

    engine::Animator* group = nullptr;
    engine::Animator* body = nullptr;
    engine::Animator* cage = nullptr;
    game::CharacterAnimator* driver = nullptr;
};

TEST_F(CharacterAnimatorTest, IdlePosesWaitForAHitToEndAndStopAfterTheMatch) {
    StepFrames(1);
    EXPECT_EQ(IdlesFired(), 1u) << "the first pose comes at once";
    StepSeconds(2.9);
    EXPECT_EQ(IdlesFired(), 1u) << "at least three seconds between poses";
    // About 8.1 seconds have passed, beyond the longest pause. A third pose could come as early as
    // six seconds, so the exact count of two also rests on the seed.
    StepSeconds(5.2);
    EXPECT_EQ(IdlesFired(), 2u) << "at most eight";

    driver->React();
    StepFrames(1);
    ASSERT_TRUE(body->IsInState("Hit"));
    driver->ChangeIdle();  // a missed shot asks for a new pose at once
    // With the frame before it this stays just under the hit's 0.8 seconds; the further 0.14 below
    // takes it past the end, where the waiting pose fires.
    StepSeconds(0.7);
    EXPECT_EQ(IdlesFired(), 2u) << "no pose cuts the hit short";
    EXPECT_TRUE(body->IsInState("Hit"));
    StepSeconds(0.14);
    EXPECT_EQ(IdlesFired(), 3u) << "the pose follows as soon as the hit has played";

    driver->Victory();
    // Well over the eight-second maximum, so an unchanged count means that posing has stopped and
    // is not just between two poses.
    StepSeconds(20);
    EXPECT_EQ(IdlesFired(), 3u);
    EXPECT_EQ(body->TriggerHistory().back(), "Win");
    // Starts the cycle again, with a new pose on the next frame as at the beginning.
    driver->RestartValues();
    StepFrames(1);
    EXPECT_EQ(IdlesFired(), 4u);

    // Losing also stops the poses, but its trigger goes to the cage; asking for a new pose
    // afterwards brings one back without RestartValues.
    driver->Lose();
    StepSeconds(20);
    EXPECT_EQ(IdlesFired(), 4u);
    EXPECT_EQ(cage->TriggerHistory(), std::vector<std::string>{"Down"});
    driver->ChangeIdle();
    StepFrames(1);
    EXPECT_EQ(IdlesFired(), 5u);

    driver->RestartCage();
    EXPECT_EQ(cage->TriggerHistory().back(), "Idle");
    // Exactly one trigger in the group's whole history: the earlier hit, victory and loss left it
    // alone, and only the cage restart reached it.
    EXPECT_EQ(group->TriggerHistory(), std::vector<std::string>{"Idle"});
}

TEST_F(CharacterAnimatorTest, TheEscapeAnimationTellsTheGroupToCarryTheVillainOut) {
    auto& relay = body->Owner().AddComponent<game::EnemyWinsAnimEvent>();
    relay.ParentAnimator = group;
    // The event sits at the end of the one-second Win state and calls the relay by this exact
    // string, spelling included.
    body->AddEvent("Win", 1, relay, "EnemeyEscape");
    StepFrames(1);
    driver->Victory();
    // Just short of the event, which shows that Victory itself sends the group nothing; the next
    // 0.2 seconds cross it and the relay passes "Win" on.
    StepSeconds(0.9);
    EXPECT_TRUE(group->TriggerHistory().empty());
    StepSeconds(0.2);
    EXPECT_EQ(group->TriggerHistory(), std::vector<std::string>{"Win"});
}

}  // namespace
