// A particle effect measured in game time: it emits for its duration (or until stopped, when
// looping) and its particles live on for their lifetime after the emission ends. Each particle
// leaves the object's position (within a radius) in a cone about the object's up direction,
// flies under gravity and changes colour and size over its life; the world renderer draws them
// as flat discs (or the sprite) facing the camera. The same seed gives the same particles.
// Switching its object off stops and clears it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/ParticleRenderer.h"

namespace engine {

// How a particle effect emits, moves and looks, as one value content can write at once.
struct ParticleSettings {
    // Seconds of one emission cycle.
    float Duration = 5;
    // Emits cycle after cycle until stopped.
    bool Looping = true;
    // Seconds a particle lives after it was emitted.
    float StartLifetime = 5;
    // Plays whenever the system becomes active and enabled.
    bool PlayOnAwake = false;

    // Particles a second while it emits, and how many leave at once when it starts playing.
    float EmissionRate = 10;
    int Burst = 0;
    // World units a second at emission, in a cone of that half angle (degrees) about the
    // object's up direction; the start point lies within that radius of the object.
    float StartSpeed = 1;
    float SpreadAngle = 25;
    float ShapeRadius = 0;
    // World units a second per second, added to every particle's velocity.
    glm::vec3 Gravity{0.0f};
    // Size (world units across) and colour at birth and at the end of life, blended between.
    float StartSize = 0.2f;
    float EndSize = 0.2f;
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 0};
    // More are not emitted while that many live.
    int MaxParticles = 200;
    // Seeds the particles' randomness; the game's own random numbers are left alone.
    uint32_t Seed = 1;
};

class ParticleSystem : public ParticleRenderer, public ParticleSettings {
public:
    // Takes every setting at once (the picture of a particle stays as it is).
    void Configure(const ParticleSettings& settings) {
        static_cast<ParticleSettings&>(*this) = settings;
    }

    // One particle as drawn now.
    struct Particle {
        glm::vec3 Position;
        glm::vec3 Velocity;
        float Age;
        float Lifetime;
    };
    const std::vector<Particle>& Particles() const { return particles; }
    // Its colour and size at its age.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    void AppendDrawn(std::vector<DrawnParticle>& drawn) const override;

    // Starts emitting from the start of a cycle; does nothing while it emits already.
    void Play();
    // Stops emitting; the particles out there live on.
    void Stop();
    // Removes the particles out there (emission goes on).
    void Clear();

    // True while it emits.
    bool IsEmitting() const;
    // True from Play until Stop, or until the last particle of a finished emission died.
    bool IsPlaying() const;
    // True while it emits or particles are left.
    bool IsAlive() const;
    // Seconds into the current cycle (0 when not playing).
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;
    // Moves the particles on by the frame's game time, emits and lets the dead go.
    void Update() override;

private:
    void Emit(int count);

    // Game time at which the emission ends (or ended).
    double EmissionEnd() const;
    bool ParticlesLeft() const;

    bool playing = false;
    bool emitted = false;
    double startTime = 0;
    std::optional<double> stopTime;
    double clearTime = -1;
    std::vector<Particle> particles;
    double emittedUntil = 0;  // game time up to which emission was counted
    float owed = 0;           // part of a particle still to emit
    std::minstd_rand random;
    bool seeded = false;
};

}  // namespace engine
