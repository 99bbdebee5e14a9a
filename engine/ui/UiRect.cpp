/*
 * Works out where an element lies by climbing to its canvas, then applying each level's offset and
 * scale on the way back down. Place does this in reference units, with ScrollOffset shifting a
 * scroll view's content; ScreenRectOf turns the result into pixels, and ScreenClipOf intersects
 * the rectangles of the scroll views above. Nothing is cached, so each query works through the
 * chain again and sees the current transforms.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/core/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// An element's rectangle in reference units and the scale it passes on to its children.
struct Placed {
    UiBox Box;
    glm::vec2 Scale;
};

UiBox WholeCanvas() {
    const glm::vec2 size = Canvas::ReferenceSize();
    return {0, 0, size.x, size.y};
}

// How far the scroll view above moves its content, in the content's own units.
glm::vec2 ScrollOffset(const GameObject& element, const Placed& parent, const UiBox& local) {
    const GameObject* parentObject = element.Parent();
    const ScrollRect* scroll = parentObject ? parentObject->GetComponent<ScrollRect>() : nullptr;
    // Only the object set as Content scrolls; other children of the scroll view stay put.
    if (!scroll || !scroll->Enabled() || scroll->Content() != &element) return glm::vec2(0.0f);
    glm::vec2 offset(0.0f);
    const glm::vec2 position = scroll->NormalizedPosition();
    if (scroll->Horizontal && parent.Scale.x != 0) {
        // The parent's box is already scaled, so dividing brings it back to local units: a box 800
        // wide at scale 2 is a viewport of 400, and content 1000 wide at position 0.25 shifts by
        // -(1000 - 400) * 0.25 = -150. Content that fits doesn't move.
        const float viewport = parent.Box.Width / parent.Scale.x;
        offset.x = -std::max(0.0f, local.Width - viewport) * position.x;
    }
    if (scroll->Vertical && parent.Scale.y != 0) {
        const float viewport = parent.Box.Height / parent.Scale.y;
        offset.y = -std::max(0.0f, local.Height - viewport) * position.y;
    }
    return offset;
}

Placed Place(const GameObject& element) {
    // A canvas starts afresh: neither its own transform nor anything above it counts, and the
    // recursion ends here.
    if (element.GetComponent<Canvas>()) return {WholeCanvas(), glm::vec2(1.0f)};
    const Placed parent =
        element.Parent() ? Place(*element.Parent()) : Placed{WholeCanvas(), glm::vec2(1.0f)};
    const Transform& transform = element.GetTransform();
    const glm::vec2 moved(transform.LocalPosition());

    UiBox box;
    if (const UiRect* rect = element.GetComponent<UiRect>()) {
        const UiBox& local = rect->Box();
        const glm::vec2 offset =
            glm::vec2(local.X, local.Y) + moved + ScrollOffset(element, parent, local);
        box = {parent.Box.X + offset.x * parent.Scale.x, parent.Box.Y + offset.y * parent.Scale.y,
               local.Width * parent.Scale.x, local.Height * parent.Scale.y};
    } else {
        box = parent.Box;
        box.X += moved.x * parent.Scale.x;
        box.Y += moved.y * parent.Scale.y;
    }

    const glm::vec2 own(transform.LocalScale());
    if (own != glm::vec2(1.0f)) {
        // Taken before resizing so that the centre stays in place: X 50 and width 100 at scale 0.5
        // become X 75 and width 50.
        const glm::vec2 centre = box.Center();
        box.Width *= own.x;
        box.Height *= own.y;
        box.X = centre.x - box.Width * 0.5f;
        box.Y = centre.y - box.Height * 0.5f;
    }
    // Children multiply by this, so scales build up along the chain.
    return {box, parent.Scale * own};
}

}  // namespace

UiBox UiBox::Intersect(const UiBox& other) const {
    const float left = std::max(X, other.X);
    const float bottom = std::max(Y, other.Y);
    const float right = std::min(X + Width, other.X + other.Width);
    const float top = std::min(Y + Height, other.Y + other.Height);
    // The floor at zero keeps separate boxes from getting negative sizes; a zero-sized box
    // contains no point.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

UiBox CanvasBoxOf(const GameObject& element) { return Place(element).Box; }

UiBox ScreenRectOf(const GameObject& element) {
    UiBox box = Canvas::ToScreen(CanvasBoxOf(element));
    if (!element.GetComponent<ScreenFill>()) return box;
    // The room beyond the fitted canvas is the same on opposite sides.
    const glm::vec2 room = Canvas::ScreenOffset();
    return {box.X - room.x, box.Y - room.y, box.Width + 2 * room.x, box.Height + 2 * room.y};
}

UiBox ScreenClipOf(const GameObject& element) {
    const DeviceInfo& device = Device();
    UiBox clip{0, 0, static_cast<float>(device.ScreenWidth),
               static_cast<float>(device.ScreenHeight)};
    for (const GameObject* above = element.Parent(); above; above = above->Parent()) {
        const ScrollRect* scroll = above->GetComponent<ScrollRect>();
        if (scroll && scroll->Enabled()) clip = clip.Intersect(ScreenRectOf(*above));
    }
    return clip;
}

}  // namespace engine
