// Lays the active children of its element out in a row, left to right in their order, with the
// same room before the first, between each two and after the last, and stretches its element's
// rectangle to hold them. Children that are switched off take no room, so a row whose content
// shows or hides items never keeps a gap. Each child keeps its own size and height.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RowLayout : public Behaviour {
public:
    RowLayout() = default;
    explicit RowLayout(float spacing) : Spacing(spacing) {}

    // Reference units before the first child, between children and after the last.
    float Spacing = 0;

    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    // Places the children now (also done each frame, before the frame is drawn).
    void Arrange();
};

}  // namespace engine
