/*
 * Smooths timestamped numbers, and poses treated as seven such streams. Each sample first updates
 * a smoothed speed, the speed sets the cut-off, and the cut-off sets how far the output moves
 * towards the sample. Every result depends on earlier calls, so samples must come in time order,
 * and an unrelated new pose is blended with the old one unless Reset comes first.
 */
#include "engine/vision/OneEuroFilter.h"

#include <cmath>

namespace engine::vision {
namespace {

// Turns a cut-off in Hz into the new sample's weight: at 1 Hz and a dt of 1/60 s, tau is about
// 0.159 and the weight about 0.095.
double Alpha(double cutoff, double dt) {
    const double tau = 1.0 / (2.0 * 3.14159265358979 * cutoff);
    return 1.0 / (1.0 + tau / dt);
}

}  // namespace

double OneEuroFilter::Filter(double x, double seconds) {
    if (!started) {
        started = true;
        last = x;
        lastDerivative = 0;
        lastTime = seconds;
        return x;
    }
    const double dt = seconds - lastTime;
    // Drops the sample with the state untouched, and keeps a zero dt out of the division below.
    if (dt <= 0) return last;
    const double derivative = (x - last) / dt;
    lastDerivative += Alpha(options.DerivativeCutoff, dt) * (derivative - lastDerivative);
    const double cutoff = options.MinCutoff + options.Beta * std::abs(lastDerivative);
    last += Alpha(cutoff, dt) * (x - last);
    lastTime = seconds;
    return last;
}

PoseFilter::PoseFilter(OneEuroOptions positionOptions, OneEuroOptions rotationOptions)
    : position{OneEuroFilter(positionOptions), OneEuroFilter(positionOptions),
               OneEuroFilter(positionOptions)},
      rotation{OneEuroFilter(rotationOptions), OneEuroFilter(rotationOptions),
               OneEuroFilter(rotationOptions), OneEuroFilter(rotationOptions)} {}

TargetPose PoseFilter::Filter(const TargetPose& pose, double seconds) {
    glm::quat q = pose.Rotation;
    // q and -q are one rotation: stay on the side of the previous one so the filter averages.
    if (started && glm::dot(q, previous) < 0) q = -q;
    started = true;
    TargetPose out;
    for (int i = 0; i < 3; ++i)
        out.Position[i] = static_cast<float>(position[i].Filter(pose.Position[i], seconds));
    glm::quat f;
    f.x = static_cast<float>(rotation[0].Filter(q.x, seconds));
    f.y = static_cast<float>(rotation[1].Filter(q.y, seconds));
    f.z = static_cast<float>(rotation[2].Filter(q.z, seconds));
    f.w = static_cast<float>(rotation[3].Filter(q.w, seconds));
    // Components filtered separately do not keep unit length.
    out.Rotation = glm::normalize(f);
    // Stores q after the sign choice, so the next call compares with what the filters were really
    // fed.
    previous = q;
    return out;
}

void PoseFilter::Reset() {
    for (OneEuroFilter& f : position) f.Reset();
    for (OneEuroFilter& f : rotation) f.Reset();
    started = false;
}

}  // namespace engine::vision
