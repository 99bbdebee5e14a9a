#include "game/photo/TapTracker.h"

#include <glm/geometric.hpp>

#include "engine/ui/UiRaycaster.h"

namespace game {

bool FollowTap(const engine::Touch& touch, bool& touchMoved) {
    // A touch that begins on a button or a pop-up is theirs alone, even once they have gone.
    if (touch.Phase == engine::TouchPhase::BEGAN)
        touchMoved = engine::UiRaycaster::Raycast(touch.Position) != nullptr;
    else if (!touchMoved && touch.Phase == engine::TouchPhase::MOVED)
        touchMoved = glm::length(touch.DeltaPosition) > TAP_THRESHOLD;
    return touch.Phase == engine::TouchPhase::ENDED && !touchMoved &&
           !engine::UiRaycaster::Raycast(touch.Position);
}

}  // namespace game
