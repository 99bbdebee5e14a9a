// A scroll view: its own rectangle is the viewport, and one child, the content, slides under
// it by a normalised position (0 shows the content's left or bottom edge, 1 its right or top
// edge). Elements below it show and take touches only inside the viewport.
#pragma once

#include <glm/glm.hpp>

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

private:
    Ref<GameObject> content;
    glm::vec2 position{0.0f};
};

}  // namespace engine
