// The AR kit's ground-plane placement: the plane finder hit-tests the detected floor (in our
// build a simulated floor, a level plane at FloorHeight) from a fixed point of the screen,
// keeps its plane indicator on the hit, and on an input-received event places its anchor stage
// there and raises its content-placed event.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/AnchorBehaviour.h"

namespace engine {

class PlaneFinder : public Behaviour {
public:
    // Editor-set values.
    Ref<AnchorBehaviour> AnchorStage;    // what a placement puts on the floor
    Ref<GameObject> PlaneIndicator;      // shown on the hit while there is one; optional
    float FloorHeight = -1.4f;           // world height of the simulated floor
    glm::vec2 HitTestPoint{0.5f, 0.3f};  // the screen point hit-tested, as parts of the screen

    // The floor point under a screen pixel as the main camera sees it, or nothing when the ray
    // misses the floor (it points at or above the horizon, or there is no main camera).
    std::optional<glm::vec3> HitTest(glm::vec2 screenPixel) const;
    // The floor point of this frame's hit test, or nothing.
    const std::optional<glm::vec3>& CurrentHit() const { return currentHit; }

    // The input-received event of an anchor input listener: places the anchor stage on this
    // frame's hit (the point the indicator shows; the touch's own point is not hit-tested) and
    // raises ContentPlaced. Without a hit or an anchor stage nothing is placed (a log line);
    // while switched off it does nothing.
    void OnInputReceived(glm::vec2 screenPoint);
    // Raised with this plane finder's object after each placement.
    Event<GameObject&>& ContentPlaced() { return contentPlaced; }

    // Hit-tests and moves the indicator.
    void Update() override;

private:
    std::optional<glm::vec3> currentHit;
    Event<GameObject&> contentPlaced;
};

// The AR kit's placement input: raises InputReceived with a screen point when the player asks
// for a placement. Specialisations decide what counts as such a request.
class AnchorInputListener : public Behaviour {
public:
    Event<glm::vec2>& InputReceived() { return inputReceived; }

protected:
    void RaiseInputReceived(glm::vec2 screenPoint) { inputReceived.Raise(screenPoint); }

private:
    Event<glm::vec2> inputReceived;
};

}  // namespace engine
