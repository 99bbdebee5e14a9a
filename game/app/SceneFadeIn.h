// Lightens the screen once its scene has loaded, for the scenes whose state darkens the screen
// and leaves the fade-in to the scene: capture and photo (the cave manager runs its own).
#pragma once

#include "engine/core/Component.h"

namespace game {

class SceneFadeIn : public engine::Behaviour {
public:
    // Runs the game controller's fade-in, when there is a game controller.
    void Start() override;
};

}  // namespace game
