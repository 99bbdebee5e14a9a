// Finding UI elements on screen: the order canvases and their elements are drawn in, the
// topmost element under a screen point, and the control a tap there reaches. The event system,
// the renderer and the headless player share these rules.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class Selectable;

class UiRaycaster {
public:
    // The active elements of the active, enabled canvases of the loaded scenes, in drawing
    // order: canvases by sort order (tree order among equals; a canvas inside another is a
    // canvas of its own), then within each canvas parents before their children and earlier
    // siblings before later ones. Later ones lie on top.
    static std::vector<GameObject*> DrawOrder();
    // True when the element catches touches: it has an enabled graphic that is a raycast target,
    // or an enabled control.
    static bool CatchesTouches(const GameObject& element);
    // The topmost element under a screen point (pixels, origin bottom-left) that catches
    // touches, or nullptr.
    static GameObject* Raycast(glm::vec2 screenPoint);
    // The control a tap at that screen point reaches: the first active, enabled control on the
    // topmost element there or above it, if it is interactable; nullptr otherwise (nothing
    // there, or a picture or a switched-off control over it).
    static Selectable* ControlAt(glm::vec2 screenPoint);
    // The same for a tap that lands on that element (nullptr: on nothing).
    static Selectable* ControlOf(GameObject* element);
};

}  // namespace engine
