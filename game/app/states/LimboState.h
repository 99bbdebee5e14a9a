// The state before any other: it does nothing and can never be requested.
#pragma once

#include "game/app/GameState.h"

namespace game {

class LimboState : public GameState {
public:
    LimboState() : GameState(GameStateEnum::LIMBO) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
