/*
 * Draws all numbers from one shared generator, so every draw shifts the results of the later ones.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    // The fixed seed makes runs without a Seed call repeat too.
    static std::mt19937 generator(12345u);
    return generator;
}
}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // The distribution excludes its upper bound, so the bound is moved one float up to make max
    // reachable.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    return std::min(d(Generator()), max);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
