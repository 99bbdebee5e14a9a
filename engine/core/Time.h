// The engine's clock: scaled game time, frame duration, time scale and unscaled time. The
// window feeds it real time; the headless player and tests feed it fixed steps.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of scaled game time since the engine started.
    static float GameTime();
    static double GameTimeExact();
    // Scaled duration of the current frame (inside FixedUpdate: the fixed step).
    static float DeltaTime();
    // Seconds since the engine started, ignoring the time scale.
    static float UnscaledTime();
    static double UnscaledTimeExact();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Sets the factor between real and game time (0 pauses game time).
    static void SetTimeScale(float scale);
    // The fixed step of FixedUpdate (0.02 s).
    static float FixedDeltaTime();
    // Number of the current frame, counting from 1 at the first Step.
    static uint64_t FrameCount();
};

}  // namespace engine
