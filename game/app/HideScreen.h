// Lets a screen's content hide the screen shown before it: its appearance animation calls
// Hide (an animation event) once the new screen is up.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HideScreen : public engine::Behaviour {
public:
    HideScreen();
    // Hides the current screen through the live screen manager, if there is one.
    void Hide();
};

}  // namespace game
