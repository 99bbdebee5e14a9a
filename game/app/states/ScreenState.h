// A state that is one screen of the main scene: entering it shows the screen, and both its
// entry and its exit take one frame, so two screens never change within the same frame.
#pragma once

#include "game/app/GameState.h"

namespace game {

class ScreenState : public GameState {
public:
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;

protected:
    using GameState::GameState;
    // Shows this state's screen through the screen manager, when the scene has one.
    void ShowScreen() const;
};

}  // namespace game
