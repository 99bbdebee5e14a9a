// A scroll view: its own rectangle is the viewport, and one child, the content, slides under
// it by a normalised position (0 shows the content's left or bottom edge, 1 its right or top
// edge). Elements below it show and take touches only inside the viewport. A finger that goes
// down in the viewport and moves drags the content along with it; a press that became a drag
// taps nothing.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class ScrollRect : public Behaviour {
public:
    // The child that slides; its rectangle's size says how far it can move.
    GameObject* Content() const { return content.Get(); }
    void SetContent(GameObject* value) { content = value; }
    bool Horizontal = true;
    bool Vertical = true;

    // Each coordinate in [0, 1]; values outside are clamped.
    glm::vec2 NormalizedPosition() const { return position; }
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition() const { return position.x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return position.y; }
    void SetVerticalNormalizedPosition(float value);

    // Screen pixels a finger moves before its press becomes a drag.
    static constexpr float DRAG_THRESHOLD_PIXELS = 12.0f;

    void Update() override;
    void OnDisable() override { finger.reset(); }

private:
    // How far the content can slide beyond the viewport, in screen pixels.
    glm::vec2 SlideRange() const;

    Ref<GameObject> content;
    glm::vec2 position{0.0f};
    // The finger that went down in the viewport, how far it has moved and whether it drags.
    std::optional<int> finger;
    glm::vec2 moved{0.0f};
    bool dragging = false;
};

}  // namespace engine
