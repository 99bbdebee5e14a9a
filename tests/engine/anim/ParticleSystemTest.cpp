/*
 * Drives one particle system through simulated time and reads its state back. The fixture gives a
 * test a short, non-looping system, the test plays it and steps the clock, and the checks separate
 * emitting, playing and being alive, which end at different moments. The last test also compares
 * two systems that were given the same seed.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::TestWorld {
protected:
    ParticleSystemTest() {
        StartEmptyScene();
        bats = &Engine().CreateObject("Bats").AddComponent<ParticleSystem>();
        bats->Duration = 3;
        bats->Looping = false;
        bats->StartLifetime = 1;
    }
    ParticleSystem* bats = nullptr;
};

TEST_F(ParticleSystemTest, ItEmitsForItsDurationAndPlaysUntilTheLastParticleDies) {
    EXPECT_FALSE(bats->IsPlaying());
    bats->Play();
    StepSeconds(2.9);
    EXPECT_TRUE(bats->IsEmitting());
    EXPECT_NEAR(bats->Time(), 2.9, 1e-4);
    // 2.9 + 0.2 = 3.1 s is past the 3 s Duration, so emission is over, while particles born just
    // before the end still have most of their 1 s to live. The next step reaches 4.1 s, past the
    // last possible death at about 4 s.
    StepSeconds(0.2);
    EXPECT_FALSE(bats->IsEmitting());
    EXPECT_TRUE(bats->IsPlaying());
    EXPECT_TRUE(bats->IsAlive());
    StepSeconds(1.0);
    EXPECT_FALSE(bats->IsPlaying());
    EXPECT_FALSE(bats->IsAlive());
}

TEST_F(ParticleSystemTest, PlayWhileEmittingKeepsTheCycleAndPlayAfterItStartsAgain) {
    bats->Play();
    StepSeconds(2.0);
    bats->Play();
    // 3.1 s have passed since the first Play. Had the second one restarted the cycle, its time
    // would be only 1.1 s and the system would still emit.
    StepSeconds(1.1);
    EXPECT_FALSE(bats->IsEmitting()) << "the second Play did not restart the cycle";
    bats->Play();
    EXPECT_TRUE(bats->IsEmitting());
    EXPECT_EQ(bats->Time(), 0.0f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionClearRemovesTheParticles) {
    bats->Looping = true;
    bats->Play();
    StepSeconds(10);
    EXPECT_TRUE(bats->IsEmitting()) << "a looping system emits until stopped";
    bats->Stop();
    EXPECT_FALSE(bats->IsEmitting());
    EXPECT_FALSE(bats->IsPlaying());
    EXPECT_TRUE(bats->IsAlive()) << "the particles out there fly on";
    bats->Clear();
    EXPECT_FALSE(bats->IsAlive());

    bats->Play();
    bats->Owner().SetActive(false);
    bats->Owner().SetActive(true);
    EXPECT_FALSE(bats->IsAlive()) << "switching the object off stops and clears it";
}

}  // namespace

TEST_F(ParticleSystemTest, ParticlesFlyAtTheRateForTheirLifetimeAndTheSameSeedGivesTheSame) {
    // Captures this, so it acts on whichever system bats points to when called; the test relies on
    // that when it repoints bats. The deduced return type is a value, so the result outlives a
    // later Clear.
    auto run = [this](uint32_t seed) {
        bats->Seed = seed;
        bats->EmissionRate = 20;
        bats->Burst = 5;
        bats->StartSpeed = 2;
        bats->Gravity = {0, -1, 0};
        bats->StartColor = {1, 0, 0, 1};
        bats->EndColor = {0, 0, 1, 0};
        bats->StartSize = 0.4f;
        bats->EndSize = 0.2f;
        bats->Play();
        StepSeconds(0.5);
        return bats->Particles();
    };
    const std::vector<ParticleSystem::Particle> first = run(7);
    // The burst and half a second at 20 a second; none has died yet.
    EXPECT_NEAR(static_cast<double>(first.size()), 15.0, 1.0);
    for (const auto& p : first) {
        EXPECT_GT(p.Position.y, 0.0f) << "they leave upwards";
        EXPECT_LE(p.Age, 0.5f + 1e-4f);
    }
    const ParticleSystem::Particle& oldest = first.front();
    // Age 0.5 of a lifetime of 1.0 is the midpoint: red and alpha go from 1 to 0 and give 0.5,
    // size goes from 0.4 to 0.2 and gives 0.3.
    const Color halfway = bats->ColorOf({{}, {}, 0.5f, 1.0f});
    EXPECT_NEAR(halfway.R, 0.5f, 1e-5f);
    EXPECT_NEAR(halfway.A, 0.5f, 1e-5f);
    EXPECT_NEAR(bats->SizeOf({{}, {}, 0.5f, 1.0f}), 0.3f, 1e-5f);

    bats->Stop();
    bats->Clear();
    StepSeconds(0.1);
    EXPECT_TRUE(bats->Particles().empty());

    // A fresh system with the same seed throws the same particles.
    GameObject& other = Engine().CreateObject("Other");
    bats = &other.AddComponent<ParticleSystem>();
    bats->Looping = false;
    bats->Duration = 3;
    bats->StartLifetime = 1;
    const std::vector<ParticleSystem::Particle> again = run(7);
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(again.front().Position, oldest.Position);
    EXPECT_EQ(again.back().Velocity, first.back().Velocity);

    // They die at the end of their lifetime once the emission ended.
    bats->Stop();
    StepSeconds(1.05);
    EXPECT_TRUE(bats->Particles().empty());
    EXPECT_FALSE(bats->IsAlive());
}
