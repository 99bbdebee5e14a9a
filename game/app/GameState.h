// Base of the game's fourteen states: each one lives on the game controller's object and says
// what happens when the game enters and leaves it, as frame tasks the state machine waits for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/common/GameStateEnum.h"

namespace game {

class GameState : public engine::Behaviour {
public:
    // The state's own number, set by each state class when it is created.
    GameStateEnum State = GameStateEnum::LIMBO;

    // Runs while the game enters this state; oldState is the state that was current before.
    virtual engine::Task Enter(GameStateEnum oldState) = 0;
    // Runs while the game leaves this state for newState.
    virtual engine::Task Exit(GameStateEnum newState) = 0;
    // Called once a frame on the current state while no transition runs: the back key.
    virtual void UpdateState();

protected:
    explicit GameState(GameStateEnum state) : State(state) {}
};

}  // namespace game
