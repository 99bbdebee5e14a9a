/*
 * Flattens the shown canvases into one list from back to front, then walks it from the end to find
 * what a screen point touches. DrawOrder filters and sorts the canvases and lets Collect gather
 * the elements of each; Raycast tests these, and ControlAt hands its hit to ControlOf, which
 * climbs to a control. Nothing is kept between calls.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

bool Shown(const Canvas& canvas) {
    if (!canvas.IsActiveAndEnabled()) return false;
    // DrawOrder lists nested canvases by themselves, so a switched-off canvas further up has to be
    // looked for here.
    for (const GameObject* above = canvas.Owner().Parent(); above; above = above->Parent())
        if (const Canvas* outer = above->GetComponent<Canvas>(); outer && !outer->Enabled())
            return false;
    return true;
}

void Collect(GameObject& element, bool isRoot, std::vector<GameObject*>& out) {
    // Stopping here drops the whole subtree, even children that are active themselves.
    if (!element.ActiveSelf()) return;
    if (!isRoot && element.GetComponent<Canvas>()) return;  // drawn as a canvas of its own
    out.push_back(&element);
    for (const auto& child : element.Children()) Collect(*child, false, out);
}

}  // namespace

std::vector<GameObject*> UiRaycaster::DrawOrder() {
    std::vector<Canvas*> canvases = Engine::Current().FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !Shown(*c); });
    std::ranges::stable_sort(canvases, {}, &Canvas::SortOrder);
    std::vector<GameObject*> order;
    for (Canvas* canvas : canvases) Collect(canvas->Owner(), true, order);
    return order;
}

bool UiRaycaster::CatchesTouches(const GameObject& element) {
    for (const Graphic* graphic : element.GetComponents<Graphic>())
        if (graphic->Enabled() && graphic->RaycastTarget()) return true;
    for (const Selectable* control : element.GetComponents<Selectable>())
        if (control->Enabled()) return true;
    return false;
}

GameObject* UiRaycaster::Raycast(glm::vec2 screenPoint) {
    const std::vector<GameObject*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject& element = **it;
        // Elements that catch nothing let the touch through to whatever lies beneath.
        if (!CatchesTouches(element)) continue;
        if (ScreenRectOf(element).Contains(screenPoint) &&
            ScreenClipOf(element).Contains(screenPoint))
            return &element;
    }
    return nullptr;
}

Selectable* UiRaycaster::ControlAt(glm::vec2 screenPoint) {
    return ControlOf(Raycast(screenPoint));
}

Selectable* UiRaycaster::ControlOf(GameObject* element) {
    for (; element; element = element->Parent()) {
        // The first active, enabled control ends the climb even if it isn't interactable, so its
        // tap doesn't reach a control around it.
        for (Selectable* control : element->GetComponents<Selectable>())
            if (control->IsActiveAndEnabled()) return control->Interactable() ? control : nullptr;
        // Tested after the controls, so one on the canvas's own object still counts but none
        // beyond it.
        if (element->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace engine
