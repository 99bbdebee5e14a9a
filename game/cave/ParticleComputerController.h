// The bats of the computer scene: while the computer is in view they fly out at random
// intervals of 20 to 40 seconds of the app's running time, with their sound.
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ParticleComputerController : public engine::Behaviour {
public:
    // Bounds of the random wait between two emissions, in seconds.
    static constexpr float MIN_TIME = 20.0f;
    static constexpr float MAX_TIME = 40.0f;

    // Editor-set.
    engine::Ref<engine::ParticleSystem> BatParticles;
    engine::Ref<engine::AudioSource> BatsSound;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"BatParticles", BatParticles}, {"BatsSound", BatsSound}};
    }

    // Called every frame while the computer is shown: unless bats are flying, draws a wait
    // between MIN_TIME and MAX_TIME and lets them fly when more than that has passed since the
    // last emission (seconds since the app started; the first emission counts from 0).
    void VerifyParticles();

    // Silences the bats' sound (the computer has left the view).
    void StopSound();
    // When the bats flew last, in seconds since the app started (0 before they first flew).
    float LastEmission() const { return lastEmission; }

private:
    float lastEmission = 0;
};

}  // namespace game
