#include "engine/anim/ParticleSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {

namespace {
double Now() { return Engine::Current().GameTime(); }
}  // namespace

double ParticleSystem::EmissionEnd() const {
    if (stopTime) return *stopTime;
    return Looping ? std::numeric_limits<double>::infinity() : startTime + Duration;
}

void ParticleSystem::Play() {
    if (!IsActiveAndEnabled() || IsEmitting()) return;
    playing = true;
    emitted = true;
    startTime = Now();
    stopTime.reset();
}

void ParticleSystem::Stop() {
    if (!playing) return;
    if (!stopTime) stopTime = std::min(Now(), EmissionEnd());
    playing = false;
}

void ParticleSystem::Clear() { clearTime = Now(); }

bool ParticleSystem::IsEmitting() const { return playing && Now() < EmissionEnd(); }

bool ParticleSystem::ParticlesLeft() const {
    if (!emitted) return false;
    const double end = EmissionEnd();
    return end > clearTime && Now() < end + StartLifetime;
}

bool ParticleSystem::IsPlaying() const { return playing && (IsEmitting() || ParticlesLeft()); }

bool ParticleSystem::IsAlive() const { return IsEmitting() || ParticlesLeft(); }

float ParticleSystem::Time() const {
    if (!IsPlaying()) return 0;
    const double elapsed = std::min(Now(), EmissionEnd()) - startTime;
    return static_cast<float>(
        Looping && Duration > 0 ? std::fmod(elapsed, static_cast<double>(Duration)) : elapsed);
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

}  // namespace engine
