/*
 * Forwards play and stop calls to three particle systems, skipping a reference that yields no live
 * system.
 */
#include "game/cave/ParticleGarageController.h"

namespace game {

namespace {

void Play(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* alive = system.Get()) alive->Play();
}

void Stop(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* alive = system.Get()) alive->Stop();
}

}  // namespace

// The events find these calls by exact text, so a renamed string breaks the link without a compile
// error. StopAllParticles gets no name here; it is called directly.
ParticleGarageController::ParticleGarageController() {
    RegisterNamed("PlaySmokesGarage", [this] { PlaySmokesGarage(); });
    RegisterNamed("PlayFireGarage", [this] { PlayFireGarage(); });
}

void ParticleGarageController::PlaySmokesGarage() {
    Play(SmokesGarage01);
    Play(SmokesGarage02);
}

void ParticleGarageController::PlayFireGarage() { Play(FireGarage); }

void ParticleGarageController::StopAllParticles() {
    Stop(SmokesGarage01);
    Stop(SmokesGarage02);
    Stop(FireGarage);
}

}  // namespace game
