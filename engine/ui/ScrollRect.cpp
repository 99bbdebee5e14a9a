/*
 * Turns one finger's movement into a normalised position between 0 and 1. Update follows the first
 * finger that goes down in the view, adds up its movement until that passes the drag threshold,
 * then has UiEventSystem drop the press and slides the content. Every position goes through a
 * clamping setter, so dragging past an end stops there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"

namespace engine {

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    MarkRedraw();
    position = glm::clamp(value, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    MarkRedraw();
    position.x = std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    MarkRedraw();
    position.y = std::clamp(value, 0.0f, 1.0f);
}

// Zero on an axis where the content is no larger than the viewport, and on both without content;
// Update relies on this to skip the division.
glm::vec2 ScrollRect::SlideRange() const {
    const GameObject* slid = content.Get();
    if (!slid) return glm::vec2(0.0f);
    const UiBox view = ScreenRectOf(Owner());
    const UiBox whole = ScreenRectOf(*slid);
    return {std::max(0.0f, whole.Width - view.Width), std::max(0.0f, whole.Height - view.Height)};
}

void ScrollRect::Update() {
    for (const Touch& touch : Input::Of(Engine::Current()).FrameTouches()) {
        // While one finger is followed, later ones are ignored until it lifts, is cancelled or the
        // view is disabled.
        if (touch.Phase == TouchPhase::BEGAN && !finger &&
            ScreenClipOf(Owner()).Intersect(ScreenRectOf(Owner())).Contains(touch.Position)) {
            finger = touch.FingerId;
            moved = glm::vec2(0.0f);
            dragging = false;
            continue;
        }
        if (!finger || touch.FingerId != *finger) continue;
        if (touch.Phase == TouchPhase::ENDED || touch.Phase == TouchPhase::CANCELED) {
            finger.reset();
            continue;
        }
        if (touch.Phase != TouchPhase::MOVED) continue;
        moved += touch.DeltaPosition;
        // Movement along a switched-off axis does not count, so a vertical swipe over a
        // horizontal-only view never starts a drag.
        const glm::vec2 along(Horizontal ? moved.x : 0.0f, Vertical ? moved.y : 0.0f);
        if (!dragging && glm::length(along) < DRAG_THRESHOLD_PIXELS) continue;
        if (!dragging) {
            dragging = true;
            // What the finger went down on is not tapped when it lifts.
            if (UiEventSystem* events = UiEventSystem::Current()) events->Cancel(*finger);
        }
        // The content follows the finger: moving it left shows more of the right.
        const glm::vec2 range = SlideRange();
        // A finger moving 50 pixels left with a range of 500 adds 0.1 to x. Only this touch's
        // delta is applied, so movement made below the threshold is not caught up.
        glm::vec2 next = position;
        if (Horizontal && range.x > 0) next.x -= touch.DeltaPosition.x / range.x;
        if (Vertical && range.y > 0) next.y -= touch.DeltaPosition.y / range.y;
        SetNormalizedPosition(next);
    }
}

}  // namespace engine
