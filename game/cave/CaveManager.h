// The cave scene's controller: it lightens the screen once the scene is in, keeps the AR
// camera in continuous autofocus with one autofocus pass at a tap, and leads back to the menu
// from the back button or the back key.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CaveManager : public engine::Behaviour {
public:
    // Runs the game controller's fade-in (when there is one) and asks the AR kit to call
    // OnTrackerStarted whenever it starts.
    void Start() override;
    // Back key released: Back(). A single touch that has just begun: one autofocus pass.
    void Update() override;
    // Sets continuous autofocus when the kit has a camera device.
    void OnTrackerStarted();
    // Logs "Back to menu" and asks for the menu state.
    void Back();
};

}  // namespace game
