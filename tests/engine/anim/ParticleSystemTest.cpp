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
