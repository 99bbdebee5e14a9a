/*
 * Simulates particles on the processor and answers questions about the effect from game time. Play
 * fixes a start time, Stop an end time, and EmissionEnd turns them into the one moment the other
 * queries compare with. Update moves the living particles, drops the dead, then emits what the
 * rate owes for the time passed. The renderer collects the result through AppendDrawn.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"

namespace engine {

namespace {
double Now() { return Engine::Current().GameTime(); }
}  // namespace

// A recorded stop wins over everything else; without one, a looping effect has no end.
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
    emittedUntil = startTime;
    owed = 0;
    // Seeded once only, so a second Play continues the random sequence instead of repeating the
    // first run.
    if (!seeded) {
        random.seed(Seed);
        seeded = true;
    }
    Emit(Burst);
}

void ParticleSystem::Stop() {
    if (!playing) return;
    // An emission that ran out earlier keeps its own end: started at 10 with a Duration of 2 and
    // stopped at 15, it records 12. Otherwise ParticlesLeft would count the lifetime from too late
    // a moment.
    if (!stopTime) stopTime = std::min(Now(), EmissionEnd());
    playing = false;
}

void ParticleSystem::Clear() {
    clearTime = Now();
    if (!particles.empty()) MarkRedraw();
    particles.clear();
}

bool ParticleSystem::IsEmitting() const { return playing && Now() < EmissionEnd(); }

bool ParticleSystem::ParticlesLeft() const {
    if (!emitted) return false;
    const double end = EmissionEnd();
    // Worked out from times, not from the particle list: an emission that ended at 12 with a
    // lifetime of 5 counts as left until 17, unless a Clear came at or after 12.
    return end > clearTime && Now() < end + StartLifetime;
}

bool ParticleSystem::IsPlaying() const { return playing && (IsEmitting() || ParticlesLeft()); }

bool ParticleSystem::IsAlive() const { return IsEmitting() || ParticlesLeft(); }

float ParticleSystem::Time() const {
    if (!IsPlaying()) return 0;
    const double elapsed = std::min(Now(), EmissionEnd()) - startTime;
    // With a Duration of 5, 12 seconds of looping read as 2; a finished single run stays at its
    // Duration while particles remain.
    return static_cast<float>(
        Looping && Duration > 0 ? std::fmod(elapsed, static_cast<double>(Duration)) : elapsed);
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Stopping first puts the emission's end no later than the clear time, so ParticlesLeft turns
    // false at once.
    Stop();
    Clear();
}

// Particles start in world space and do not follow the object afterwards. The draws from the
// generator happen in a fixed order, so reordering them changes how every seeded effect looks.
void ParticleSystem::Emit(int count) {
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat turn = transform.Rotation();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float spread = glm::radians(std::clamp(SpreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles.size()) < MaxParticles; ++i) {
        // A direction in the cone about up, evenly over the cone's cap.
        const float cosine = 1.0f - unit(random) * (1.0f - std::cos(spread));
        const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        const float around = glm::two_pi<float>() * unit(random);
        const glm::vec3 direction{sine * std::cos(around), cosine, sine * std::sin(around)};
        // The square root spreads the start points evenly over the disc: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float radius = ShapeRadius * std::sqrt(unit(random));
        const float angle = glm::two_pi<float>() * unit(random);
        const glm::vec3 offset{radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        particles.push_back(
            {origin + turn * offset, turn * direction * StartSpeed, 0.0f, StartLifetime});
    }
}

void ParticleSystem::Update() {
    const float dt = static_cast<float>(Engine::Current().DeltaTime());
    if (particles.empty() && !IsEmitting()) return;
    for (Particle& particle : particles) {
        particle.Age += dt;
        particle.Velocity += Gravity * dt;
        particle.Position += particle.Velocity * dt;
    }
    // Done before emitting, so the dead free their places under MaxParticles; particles emitted
    // below start at age 0 and first move next frame.
    std::erase_if(particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    // Emission counted up to now (or to where it ended), at a steady rate.
    const double until = std::min(Now(), EmissionEnd());
    if (playing && until > emittedUntil) {
        // The fraction is carried over: at 10 a second, a frame of 0.25 seconds owes 2.5, emits 2
        // and keeps 0.5, so the next such frame emits 3. Particles refused by MaxParticles are not
        // made up later.
        owed += static_cast<float>(until - emittedUntil) * std::max(0.0f, EmissionRate);
        emittedUntil = until;
        const int count = static_cast<int>(owed);
        owed -= static_cast<float>(count);
        Emit(count);
    }
    MarkRedraw();
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    // A lifetime of zero takes the end colour instead of dividing by zero.
    const float t =
        particle.Lifetime > 0 ? std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f) : 1.0f;
    return {StartColor.R + (EndColor.R - StartColor.R) * t,
            StartColor.G + (EndColor.G - StartColor.G) * t,
            StartColor.B + (EndColor.B - StartColor.B) * t,
            StartColor.A + (EndColor.A - StartColor.A) * t};
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t =
        particle.Lifetime > 0 ? std::clamp(particle.Age / particle.Lifetime, 0.0f, 1.0f) : 1.0f;
    return StartSize + (EndSize - StartSize) * t;
}

void ParticleSystem::AppendDrawn(std::vector<DrawnParticle>& drawn) const {
    for (const Particle& particle : particles)
        drawn.push_back({particle.Position, SizeOf(particle), ColorOf(particle)});
}

}  // namespace engine
