// The splash at start, the game's first state: after a moment it sends a new player to the
// registration, a registered one without a hero to the hero choice, everyone else to the menu.
#pragma once

#include "game/app/GameState.h"

namespace game {

// Hides every hero's arms (the introduction and the menu start without them).
void HideAllArms();

class IntroductionState : public GameState {
public:
    // Seconds the splash stays before the game moves on.
    static constexpr double SPLASH_SECONDS = 3.0;

    IntroductionState() : GameState(GameStateEnum::INTRODUCTION) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
