// The smoke and fire of the garage scene, started by events of the garage animation and put
// out by the garage controller when the target is lost.
#pragma once

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ParticleGarageController : public engine::Behaviour {
public:
    // Editor-set.
    engine::Ref<engine::ParticleSystem> SmokesGarage01;
    engine::Ref<engine::ParticleSystem> SmokesGarage02;
    engine::Ref<engine::ParticleSystem> FireGarage;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"SmokesGarage02", SmokesGarage02}, {"FireGarage", FireGarage}};
    }

    // Makes PlaySmokesGarage and PlayFireGarage callable by the animation's events.
    ParticleGarageController();

    // Plays both smokes.
    void PlaySmokesGarage();
    // Plays the fire.
    void PlayFireGarage();
    // Stops the two smokes and the fire.
    void StopAllParticles();
};

}  // namespace game
