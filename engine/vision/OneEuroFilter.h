// The One-Euro filter: a low-pass filter whose cut-off rises with the speed of the signal, so
// that a still pose does not shiver and a moving one does not lag. Used on displayed poses.
#pragma once

#include "engine/vision/CameraPose.h"

namespace engine::vision {

struct OneEuroOptions {
    double MinCutoff = 1.0;  // Hz, at rest
    double Beta = 0.5;       // cut-off gained per unit of speed
    double DerivativeCutoff = 1.0;
};

// One value.
class OneEuroFilter {
public:
    explicit OneEuroFilter(OneEuroOptions options = {}) : options(options) {}
    // The filtered value of x at time seconds: x itself on the first call (and the first after
    // Reset); the last value again when time has not moved forward.
    double Filter(double x, double seconds);
    void Reset() { started = false; }

private:
    OneEuroOptions options;
    bool started = false;
    double last = 0;
    double lastDerivative = 0;
    double lastTime = 0;
};

// A pose: the position's three axes and the rotation's four components (kept on one
// hemisphere and renormalised).
class PoseFilter {
public:
    PoseFilter(OneEuroOptions position = {1.0, 2.0, 1.0},
               OneEuroOptions rotation = {1.0, 0.8, 1.0});
    TargetPose Filter(const TargetPose& pose, double seconds);
    void Reset();

private:
    OneEuroFilter position[3];
    OneEuroFilter rotation[4];
    glm::quat previous{1, 0, 0, 0};
    bool started = false;
};

}  // namespace engine::vision
