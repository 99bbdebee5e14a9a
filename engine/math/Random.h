// The game's random numbers: one seeded generator per run, so a seed makes a run repeatable.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

}  // namespace engine
