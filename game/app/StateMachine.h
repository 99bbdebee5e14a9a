// Runs the game's states: one is current; a change is a transition (the old state's exit, then
// the new state's entry, as frame tasks) and requests made during a transition are queued and
// served in order afterwards.
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/common/GameStateEnum.h"

namespace game {

class GameState;

class StateMachine : public engine::Behaviour {
public:
    // Requests received during a transition, oldest first; the same state may stand in it often.
    std::deque<engine::Ref<GameState>> Scheduler;

    // Makes the first state current and starts its entry (old state LIMBO) without a
    // transition; refused with an error line once a state is current.
    void SetFirstState(GameState& newState);
    // Starts a transition to newState at once when idle, or queues it during a transition.
    void ChangeState(GameState& newState);
    // The current state, or nullptr before the first one is set.
    GameState* GetCurrentState() const { return currentState.Get(); }
    // True from the start of a transition until its exit and entry have both ended.
    bool IsInTransition() const { return inTransition; }
    // True while a transition runs the current state's exit: the state is on its way out.
    bool IsExiting() const { return exiting; }
    // Starts the current state's exit towards newState without changing the current state;
    // an invalid handle when no state is current.
    engine::TaskHandle QuitCurrentState(GameStateEnum newState);

    void Update() override;

private:
    engine::Task Transition(engine::Ref<GameState> newState);
    void ChangeToTheNextState();

    engine::Ref<GameState> currentState;
    bool inTransition = false;
    bool exiting = false;
};

}  // namespace game
