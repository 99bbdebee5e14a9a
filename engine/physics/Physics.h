// 3D physics queries against the colliders of the loaded scenes.
#pragma once

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace engine {

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Casts the ray against every enabled collider on an active object of the loaded scenes
    // (all layers); true with the nearest strike within maxDistance in hit, false (hit left
    // as it was) when there is none. Objects destroyed this frame no longer count.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
};

}  // namespace engine
