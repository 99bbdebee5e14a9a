// The placement tap of the ground-plane photo scene: a clean single-finger tap above the
// button strip, while the selector is closed, asks the AR kit to place the character on the
// floor.
#pragma once

#include "engine/platform/PlaneFinder.h"

namespace game {

class ARInputListener : public engine::AnchorInputListener {
public:
    // Taps that lie this part of the screen's height from the bottom are the buttons'.
    static constexpr float BOTTOM_STRIP = 0.2f;

    void Update() override;

private:
    bool touchMoved = true;
};

}  // namespace game
