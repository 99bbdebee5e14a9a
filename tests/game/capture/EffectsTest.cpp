/*
 * Runs the capture arena's effect and sound components in an empty scene that holds only what each
 * test creates. One test takes a projectile effect through its life, from the hand through flight
 * and impact to its removal; the others check how a random rattle is chosen and how the win jingle
 * takes over from the ring's loop. The fixture's helper hangs named clips on objects, so a test
 * can tell afterwards which source sounded. Animator changes and removed objects are checked a
 * frame after the call that causes them, which is why frames are stepped in between.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "game/capture/AudioRing.h"
#include "game/capture/ShootingEffect.h"
#include "game/hunt/RattleSoundManager.h"
#include "support/TestWorld.h"

namespace {

class EffectsTest : public testing_support::TestWorld {
protected:
    void SetUp() override { StartEmptyScene(); }
    engine::AudioSource& Sound(engine::GameObject& on, const std::string& clip) {
        auto& source = on.AddComponent<engine::AudioSource>();
        source.SetClip({clip, 1});
        return source;
    }
};

TEST_F(EffectsTest, TheShieldIsMadeInTheHandSpinsInFlightAndGivesWayToTheImpact) {
    engine::GameObject& projectile = Engine().CreateObject("Projectile");
    auto& effect = projectile.AddComponent<game::ShootingEffectRavok>();
    effect.InstanciateShootingEffect = {
        "Shield", [](engine::GameObject& body) {
            auto& spin = body.AddComponent<engine::Animator>();
            spin.AddState({.Name = "Still"});
            spin.AddState({.Name = "Rotate", .Length = 1, .Loop = true});
            spin.AddTransition(engine::Animator::ANY_STATE, "Rotate", "Rotate");
        }};
    effect.HitShootingEffect = {"Burst", [](engine::GameObject&) {}};
    effect.MovementShootingEffectSound = &Sound(projectile, "whoosh");
    effect.HitShootingEffectSound = &Sound(projectile, "clang");

    // Called before InstanciateEffect on purpose: with no body to spin, the call must only log.
    effect.MovementEffect();
    EXPECT_TRUE(Log.Contains("instanciateShootingEffectCreated is null"));

    effect.InstanciateEffect();
    engine::GameObject* body = effect.Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Parent(), &projectile);
    EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0));

    effect.MovementEffect();
    EXPECT_TRUE(effect.MovementShootingEffectSound->IsPlaying());
    StepFrames(1);
    EXPECT_TRUE(body->GetComponent<engine::Animator>()->IsInState("Rotate"));

    // Moves the body off the origin, so an impact left at the default position would fail the
    // check below.
    body->GetTransform().SetLocalPosition({0, 0.5f, 4});
    effect.HitEffect();
    engine::GameObject* impact = effect.Impact();
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 4))
        << "where the body was";
    EXPECT_TRUE(effect.HitShootingEffectSound->IsPlaying());
    StepFrames(1);
    EXPECT_EQ(effect.Body(), nullptr) << "the body is gone";

    effect.DestroyEffect();
    StepFrames(1);
    EXPECT_EQ(effect.Impact(), nullptr);
    effect.DestroyEffect();  // nothing left: harmless
}

TEST_F(EffectsTest, RattlesPickAmongTheFirstTenAndCutOffTheLastOne) {
    struct Case {
        int Sources;
        int Choices;
    };
    // The limit is the smaller of the number of sources and ten: twelve give ten choices, ten give
    // ten, three give three.
    for (const Case c : {Case{12, 10}, Case{10, 10}, Case{3, 3}}) {
        SCOPED_TRACE(c.Sources);
        engine::GameObject& icon = Engine().CreateObject("Icon");
        auto& rattles = icon.AddComponent<game::RattleSoundManager>();
        for (int i = 0; i < c.Sources; ++i)
            rattles.RattleSounds.emplace_back(&Sound(icon, "rattle_" + std::to_string(i)));
        std::set<std::string> picked;
        // A fixed seed repeats the same draws on each run. With ten equal choices, the chance that
        // 300 draws miss a given one is 0.9 to the power 300, far below one in a billion.
        engine::Random::Seed(3);
        for (int i = 0; i < 300; ++i) {
            engine::AudioSource* before = rattles.CurrentSound();
            rattles.PlayNewRattleSound();
            ASSERT_NE(rattles.CurrentSound(), nullptr);
            EXPECT_TRUE(rattles.CurrentSound()->IsPlaying());
            // Drawing the same source twice in a row leaves it playing, so silence is asked only
            // of a different one; before the first draw there is none.
            if (before && before != rattles.CurrentSound()) {
                EXPECT_FALSE(before->IsPlaying());
            }
            picked.insert(rattles.CurrentSound()->Clip().Name);
        }
        EXPECT_EQ(picked.size(), static_cast<size_t>(c.Choices));
        // The eleventh source, the first one past the limit; only the case with twelve sources has
        // it.
        EXPECT_FALSE(picked.contains("rattle_10"));
    }
    auto& silent = Engine().CreateObject("Silent").AddComponent<game::RattleSoundManager>();
    silent.PlayNewRattleSound();
    EXPECT_TRUE(Log.Contains("has no rattles to play"));
}

TEST_F(EffectsTest, TheRingStopsItsLoopForTheJingle) {
    engine::GameObject& object = Engine().CreateObject("Ring");
    auto& ring = object.AddComponent<game::AudioRing>();
    ring.AudioLoop = &Sound(object, "loop");
    ring.AudioWin = &Sound(object, "win");
    ring.AudioLoop->Play();
    ring.ChangeLoopPitch(1.5f);
    EXPECT_FLOAT_EQ(ring.AudioLoop->Pitch(), 1.5f);
    EXPECT_TRUE(ring.CallNamed("PlayAudio")) << "animation events reach it by name";
    EXPECT_FALSE(ring.AudioLoop->IsPlaying());
    EXPECT_TRUE(ring.AudioWin->IsPlaying());
}

}  // namespace
