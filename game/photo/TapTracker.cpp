#include "game/photo/TapTracker.h"

#include <glm/geometric.hpp>

namespace game {

bool FollowTap(const engine::Touch& touch, bool& touchMoved) {
    if (touch.Phase == engine::TouchPhase::BEGAN)
        touchMoved = false;
    else if (!touchMoved && touch.Phase == engine::TouchPhase::MOVED)
        touchMoved = glm::length(touch.DeltaPosition) > TAP_THRESHOLD;
    return touch.Phase == engine::TouchPhase::ENDED && !touchMoved;
}

}  // namespace game
