#include "game/photo/TapTracker.h"

#include <glm/geometric.hpp>

#include "engine/ui/UiRaycaster.h"

namespace game {

bool FollowTap(const engine::Touch& touch, bool& touchMoved) {
    if (touch.Phase == engine::TouchPhase::BEGAN)
        touchMoved = false;
    else if (!touchMoved && touch.Phase == engine::TouchPhase::MOVED)
        touchMoved = glm::length(touch.DeltaPosition) > TAP_THRESHOLD;
    // A tap that ends on a button or a pop-up is theirs alone; it never reaches the scene.
    return touch.Phase == engine::TouchPhase::ENDED && !touchMoved &&
           !engine::UiRaycaster::Raycast(touch.Position);
}

}  // namespace game
