/*
 * Implements the stepping, angle, comparison and damping helpers. They keep no state; SmoothDamp's
 * velocity belongs to the caller, who passes the same variable at each step.
 */
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself ends the motion exactly, without overshoot: with maxDelta 3, 8
    // towards 10 gives 10, while 0 towards 10 gives 3.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // fmod keeps the sign of its input, so negatives are lifted into [0, 360) first. From 350 to
    // 10: -340, then 20. From 10 to 350: 340, then -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000. The tiny floor lets two
    // zeros compare equal despite the strict less-than.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-45f * 8);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of e^-x, cheaper than calling exp.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the spring then aims at a nearer target, which is
    // why the original is kept for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the original target; the result then lands on it and the velocity
    // becomes zero.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

// Each axis is damped alone, so maxSpeed bounds each component and not the length of the vector.
glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

}  // namespace engine
