#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/Gyroscope.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/capture/Shooting.h"
#include "tests/game/capture/CaptureWorld.h"

using game::ShootingController;
using game::Target;
using game::TargetController;

namespace {

class ShotsAndTargetsTest : public testing_support::CaptureWorld {
protected:
    game::Shooting& Shooting() { return *engine::FindObjectOfType<game::Shooting>(); }
    Target& ArenaTarget() { return *Targets().Targets.front(); }
    // Stops the 3D target's slide and puts it that far to the side of the line of fire.
    void PlaceArenaTarget(float x) {
        Target& target = ArenaTarget();
        target.SideAnimator->SetEnabled(false);
        engine::Transform& slide = target.Owner().Parent()->GetTransform();
        slide.SetLocalPosition({x, 0, slide.LocalPosition().z});
    }
    // Opens the AR arena as the first arena of a fresh match (as the switch does once the
    // warning is accepted, before the 3D clock has run); returns once it has faded in.
    void EnterArArena(const std::string& villain) {
        EnterCapture(villain, false);
        ShootingController::RestartCounter();
        engine::SceneManager::LoadScene(game::CaptureState::AR_SCENE_NAME);
        ASSERT_TRUE(StepUntilHolds([] { return game::CaptureScene::InAR(); }, 1));
        StepFrames(1);
        arTimerAtStart = ShootingController::CurrentTimer();
        arStartedAt = engine::Time::GameTimeExact();
        StepSeconds(FADE_SECONDS);
    }
    // Waits until a shot may start at a target on show.
    bool ReadyToShoot() {
        return StepUntilHolds(
            [&] {
                return Shooting().AllowShooting() &&
                       Targets().Status() == TargetController::CurrentTargetStatus::SHOWING;
            },
            5);
    }
    float arTimerAtStart = 0;
    double arStartedAt = 0;
    // Turns the phone so that the AR camera looks at a point (the camera is a root object).
    void AimAt(const glm::vec3& point) {
        engine::Transform& camera = engine::Camera::Main()->GetTransform();
        const glm::quat wanted =
            glm::rotation(glm::vec3(0, 0, 1), glm::normalize(point - camera.Position()));
        engine::Gyroscope& phone = engine::Gyro();
        phone.SetAttitude(phone.Attitude() * glm::inverse(engine::Ar().CameraPose()) * wanted);
        camera.SetRotation(engine::Ar().CameraPose());
    }
    std::vector<Target*> ShownTargets() {
        std::vector<Target*> shown;
        for (auto& target : Targets().Targets)
            if (target->TargetMesh->ActiveSelf()) shown.push_back(target.Get());
        return shown;
    }
};

TEST_F(ShotsAndTargetsTest, TwoQuickPressesThrowOneProjectile) {
    EnterCapture("krazzo");
    PlaceArenaTarget(0);
    ASSERT_NE(Shooting().ReadyProjectile(), nullptr) << "the first projectile is in the hand";
    ASSERT_TRUE(Tap("ShotButton"));
    ASSERT_TRUE(Tap("ShotButton"));
    EXPECT_FALSE(Shooting().AllowShooting());
    StepSeconds(2);
    EXPECT_EQ(ShootingController::TotalShots(), 1);
    EXPECT_EQ(ShootingController::TotalTargetsHit(), 1);
    EXPECT_TRUE(Shooting().AllowShooting());
    EXPECT_NE(Shooting().ReadyProjectile(), nullptr) << "the next one is in the hand";
}

// The sparks fly from where the shield struck and go with the spent projectile.
TEST_F(ShotsAndTargetsTest, AHitThrowsSparksWhereTheShieldStrikes) {
    EnterCapture("krazzo");
    PlaceArenaTarget(0);
    ASSERT_TRUE(Tap("ShotButton"));
    ASSERT_TRUE(StepUntilHolds([] { return ShootingController::TotalTargetsHit() == 1; }, 3));
    engine::GameObject* sparks = engine::FindObject("HitSparks");
    ASSERT_NE(sparks, nullptr);
    const glm::vec3 struck = sparks->GetTransform().Position();
    StepFrames(3);
    const auto& flying = sparks->GetComponent<engine::ParticleSystem>()->Particles();
    EXPECT_FALSE(flying.empty());
    for (const auto& spark : flying) EXPECT_LT(glm::distance(spark.Position, struck), 1.0f);
    StepSeconds(1.5);
    EXPECT_EQ(engine::FindObject("HitSparks"), nullptr);
}

// A hit 3D target stops sliding, plays its hit with the impact sound and cannot be struck
// again until it has grown back and waited half a second; it stays the current target.
TEST_F(ShotsAndTargetsTest, AHitArenaTargetReactsAndComesBack) {
    EnterCapture("krazzo");
    Target& target = ArenaTarget();
    ASSERT_TRUE(Targets().HitCurrentTarget(&target));
    EXPECT_EQ(Targets().Status(), TargetController::CurrentTargetStatus::HIT);
    EXPECT_FALSE(target.SideAnimator->Enabled());
    EXPECT_EQ(target.Animator->TriggerHistory().back(), "Hit");
    EXPECT_TRUE(Targets().ImpactSound->IsPlaying());
    EXPECT_FALSE(target.Collider->Enabled());

    StepSeconds(Targets().ImpactSound->Clip().Length + 0.05);
    EXPECT_EQ(Targets().Status(), TargetController::CurrentTargetStatus::SHOWING);
    EXPECT_TRUE(target.SideAnimator->Enabled());
    EXPECT_TRUE(target.Animator->IsInState("Increase") ||
                target.Animator->TriggerHistory().back() == "Increase");
    EXPECT_FALSE(target.Collider->Enabled());

    StepSeconds(TargetController::GONE_SECONDS);
    EXPECT_TRUE(target.Collider->Enabled());
    EXPECT_EQ(Targets().CurrentTarget(), &target);
    EXPECT_TRUE(target.TargetMesh->ActiveSelf());
}

// Heroes the content may give the arena besides the thrower: one who strikes without a
// projectile, judged when the attack lands; and a projectile template that carries no effect,
// which leaves the hand empty so that presses are lost.
TEST_F(ShotsAndTargetsTest, AMeleeHeroStrikesAndAnEmptyTemplateLosesThePresses) {
    struct Case {
        const char* What;
        bool Melee;
        int Shots;
        const char* Line;
    };
    const Case cases[] = {
        {"melee hero", true, 1, nullptr},
        {"template without an effect", false, 0, "has no ShootingEffect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        int hook = Engine().SceneLoaded().Subscribe([&](engine::Scene&) {
            auto* shooting = engine::FindObjectOfType<game::Shooting>();
            if (c.Melee)
                shooting->NotShooting = true;
            else
                shooting->ShootingEffectPrefab = {"Stone", [](engine::GameObject&) {}};
        });
        Log.Clear();
        EnterCapture("krazzo");
        Engine().SceneLoaded().Unsubscribe(hook);
        PlaceArenaTarget(0);
        EXPECT_EQ(Shooting().ReadyProjectile(), nullptr);
        ASSERT_TRUE(Tap("ShotButton"));
        StepSeconds(Shooting().TimeToWaitAttackAnimation + 0.05);
        EXPECT_EQ(ShootingController::TotalShots(), c.Shots);
        EXPECT_EQ(ShootingController::TotalTargetsHit(), c.Shots);
        EXPECT_TRUE(Shooting().AllowShooting());
        if (c.Line) {
            EXPECT_TRUE(Log.Contains(c.Line));
        }
    }
}

// The 3D shot flies along the camera and is judged by the ray at its arrival, wherever the
// target was when the button was pressed.
TEST_F(ShotsAndTargetsTest, TheArenaJudgesAShotWhereTheTargetIsOnArrival) {
    struct Case {
        const char* What;
        float AtPress;
        float OnArrival;
        int Hits;
    };
    const Case cases[] = {
        {"in line at the press, gone at the arrival", 0, 1.2f, 0},
        {"aside at the press, in line at the arrival", 1.2f, 0, 1},
        // The drawn sphere's radius is 0.3: what the player sees struck is struck.
        {"the line of fire through the drawn target's edge", 1.2f, 0.27f, 1},
        {"the line of fire just past the drawn target", 1.2f, 0.36f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EnterCapture("krazzo");
        PlaceArenaTarget(c.AtPress);
        ASSERT_TRUE(Tap("ShotButton"));
        ASSERT_NE(Shooting().FlyingProjectile(), nullptr);
        PlaceArenaTarget(c.OnArrival);
        StepSeconds(1.5);
        EXPECT_EQ(ShootingController::TotalShots(), 1);
        EXPECT_EQ(ShootingController::TotalTargetsHit(), c.Hits);
    }
}

TEST_F(ShotsAndTargetsTest, TheAttackHintComesAfterSevenAndAHalfSecondsUnlessThePlayerShot) {
    for (bool shoots : {false, true}) {
        SCOPED_TRACE(shoots ? "shoots at 2 s" : "does not shoot");
        EnterCapture("krazzo");
        StepSeconds(2);
        if (shoots) {
            ASSERT_TRUE(Tap("ShotButton"));
        }
        StepSeconds(4.3);
        EXPECT_FALSE(Shown("TutorialAtacar"));
        StepSeconds(0.3);
        EXPECT_EQ(Shown("TutorialAtacar"), !shoots);
        if (!shoots) {
            ASSERT_TRUE(Tap("ShotButton"));
            EXPECT_FALSE(Shown("TutorialAtacar")) << "a shot puts the hint away";
        }
    }
}

// In AR one target shows at a time, never the same twice in a row, each for 5 to 10 s; they
// wear the villain's colour.
TEST_F(ShotsAndTargetsTest, ArTargetsTakeTurns) {
    EnterArArena("doutorferrugem");
    EXPECT_NE(Targets().CurrentIndex(), 0) << "the first frame already replaces Targets[0]";
    for (auto& target : Targets().Targets)
        EXPECT_EQ(target->TargetMesh->GetComponent<engine::MeshRenderer>()->GetMaterial().Name,
                  "Target_doutorferrugem");
    EXPECT_NEAR(arTimerAtStart, 100.8f, 1e-3f) << "72 s times the AR factor";
    Target* current = Targets().CurrentTarget();
    double since = arStartedAt;
    int changes = 0;
    for (int frame = 0; frame < 80 / STEP; ++frame) {
        StepFrames(1);
        ASSERT_EQ(ShownTargets(), std::vector<Target*>{Targets().CurrentTarget()});
        if (Targets().CurrentTarget() == current) continue;
        double shownFor = engine::Time::GameTimeExact() - since;
        EXPECT_GE(shownFor, TargetController::MIN_TIME_TO_SHOW - 2 * STEP);
        EXPECT_LE(shownFor, TargetController::MAX_TIME_TO_SHOW + 2 * STEP);
        current = Targets().CurrentTarget();
        since = engine::Time::GameTimeExact();
        ++changes;
    }
    EXPECT_GE(changes, 8);
}

// An AR shot is judged against the target it was aimed at: if that target has been replaced
// by the time the projectile arrives (here by a hit of its own), the shot misses.
TEST_F(ShotsAndTargetsTest, AnArShotAtATargetReplacedInFlightMisses) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced in flight" : "still there");
        EnterArArena("krazzo");
        ASSERT_TRUE(ReadyToShoot());
        Target* aimed = Targets().CurrentTarget();
        AimAt(aimed->GetTransform().Position());
        ASSERT_TRUE(Tap("ShotButton"));
        ASSERT_EQ(Shooting().AimedTarget(), aimed);
        StepSeconds(0.4);
        ASSERT_NE(Shooting().FlyingProjectile(), nullptr);
        if (replaced) {
            ASSERT_TRUE(Targets().HitCurrentTarget(aimed));
            ASSERT_TRUE(StepUntilHolds([&] { return Targets().CurrentTarget() != aimed; }, 1));
        }
        int shots = replaced ? 2 : 1;
        ASSERT_TRUE(StepUntilHolds([&] { return ShootingController::TotalShots() == shots; }, 3));
        EXPECT_EQ(ShootingController::TotalTargetsHit(), 1)
            << "only a hit on the target still current counts";
    }
}

// A hit AR target reacts and gives way to the next; once shown again it can be hit again.
TEST_F(ShotsAndTargetsTest, AHitArTargetGivesWayAndComesBackLive) {
    EnterArArena("krazzo");
    std::set<Target*> hit;
    for (int round = 0; round < 40 && ShootingController::TotalTargetsHit() < 5; ++round) {
        ASSERT_TRUE(ReadyToShoot());
        Target* current = Targets().CurrentTarget();
        AimAt(current->GetTransform().Position());
        int before = ShootingController::TotalTargetsHit();
        int shots = ShootingController::TotalShots();
        ASSERT_TRUE(Tap("ShotButton"));
        ASSERT_TRUE(StepUntilHolds([&] { return ShootingController::TotalShots() > shots; }, 5));
        StepSeconds(0.6);
        if (ShootingController::TotalTargetsHit() > before) {
            EXPECT_NE(Targets().CurrentTarget(), current) << "a hit target gives way at once";
            hit.insert(current);
        }
    }
    EXPECT_EQ(ShootingController::TotalTargetsHit(), 5);
    EXPECT_LT(hit.size(), 5u) << "some target was hit twice, so it came back live";
}

// With a single target the AR arena cannot take turns; the target shows again instead of the
// game spinning for ever.
TEST_F(ShotsAndTargetsTest, ASingleArTargetShowsAgain) {
    Engine().SceneLoaded().Subscribe([](engine::Scene& scene) {
        if (scene.Name() != game::CaptureState::AR_SCENE_NAME) return;
        TargetController::Instance->Targets.resize(1);
    });
    EnterArArena("krazzo");
    EXPECT_EQ(Targets().CurrentTarget(), Targets().Targets.front().Get());
    EXPECT_TRUE(Targets().CurrentTarget()->TargetMesh->ActiveSelf());
    StepSeconds(11);
    EXPECT_TRUE(Targets().CurrentTarget()->TargetMesh->ActiveSelf());
    EXPECT_TRUE(Log.Contains("needs at least two targets"));
}

}  // namespace
