#include "game/cave/ParticleComputerController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace game {

void ParticleComputerController::VerifyParticles() {
    engine::ParticleSystem* bats = BatParticles.Get();
    if (!bats || bats->IsEmitting()) return;
    // Drawn afresh at every check, so the wait lands early in the span more often than late.
    float wait = engine::Random::Range(MIN_TIME, MAX_TIME);
    float now = engine::Time::UnscaledTime();
    if (!(wait < now - lastEmission)) return;
    engine::Debug::Log("Bats flying");
    bats->Play();
    if (engine::AudioSource* sound = BatsSound.Get()) {
        sound->SetVolume(1);
        sound->Play();
    }
    lastEmission = now;
}

void ParticleComputerController::StopSound() {
    if (engine::AudioSource* sound = BatsSound.Get()) sound->Stop();
}

}  // namespace game
