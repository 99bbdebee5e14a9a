/*
 * Places each active child that has a UiRect, then fits the row's own width, writing back changed
 * boxes only.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RowLayout::Arrange() {
    UiRect* own = Owner().GetComponent<UiRect>();
    if (!own) return;
    float x = Spacing;
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        UiRect* rect = child->GetComponent<UiRect>();
        if (!rect) continue;
        UiBox box = rect->Box();
        if (box.X != x) {
            box.X = x;
            rect->SetBox(box);
        }
        // With spacing 10 and widths 100 and 50, x runs 10, 120, 180, and 180 becomes the row's
        // width.
        x += box.Width + Spacing;
    }
    UiBox row = own->Box();
    if (row.Width != x) {
        row.Width = x;
        own->SetBox(row);
    }
}

}  // namespace engine
