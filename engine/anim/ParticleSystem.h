// A particle effect as state measured in game time: it emits for its duration (or until
// stopped, when looping) and its particles live on for their lifetime after the emission ends.
// Nothing is drawn. Switching its object off stops and clears it.
#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    // Seconds of one emission cycle.
    float Duration = 5;
    // Emits cycle after cycle until stopped.
    bool Looping = true;
    // Seconds a particle lives after it was emitted.
    float StartLifetime = 5;
    // Plays whenever the system becomes active and enabled.
    bool PlayOnAwake = false;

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

private:
    // Game time at which the emission ends (or ended).
    double EmissionEnd() const;
    bool ParticlesLeft() const;

    bool playing = false;
    bool emitted = false;
    double startTime = 0;
    std::optional<double> stopTime;
    double clearTime = -1;
};

}  // namespace engine
