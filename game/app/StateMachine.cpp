/*
 * A change runs as one task: the old state's exit, the switch of currentState, the new state's
 * entry, then the next queued request. The inTransition flag ties the methods together: while it
 * is set, ChangeState queues instead of starting and Update leaves the current state alone.
 */
#include "game/app/StateMachine.h"

#include <string>

#include "engine/core/Log.h"
#include "game/app/GameState.h"

namespace game {
namespace {
std::string NameOf(const GameState* state) { return state ? ToString(state->State) : "None"; }
}  // namespace

void StateMachine::SetFirstState(GameState& newState) {
    if (currentState) {
        engine::Debug::LogError("[FSM] Trying to SetFirstState to '" + NameOf(&newState) +
                                "' but it already is '" + NameOf(currentState.Get()) + "'.");
        return;
    }
    currentState = &newState;
    // inTransition stays false here, so a ChangeState made during this first entry starts at once
    // instead of being queued.
    newState.StartTask(newState.Enter(GameStateEnum::LIMBO));
}

void StateMachine::ChangeState(GameState& newState) {
    if (inTransition) {
        Scheduler.emplace_back(&newState);
        engine::Debug::Log("[FSM] Scheduling '" + NameOf(&newState) + "'");
        return;
    }
    engine::Debug::Log("[FSM] Changing '" + NameOf(currentState.Get()) + "' => '" +
                       NameOf(&newState) + "'");
    StartTask(Transition(&newState));
}

engine::TaskHandle StateMachine::QuitCurrentState(GameStateEnum newState) {
    GameState* state = currentState.Get();
    if (!state) return {};
    return state->StartTask(state->Exit(newState));
}

void StateMachine::Update() {
    if (GameState* state = currentState.Get(); state && !inTransition) state->UpdateState();
}

// The machine and its states share one object, so the task (owned by the machine) never
// outlives them.
engine::Task StateMachine::Transition(engine::Ref<GameState> newState) {
    inTransition = true;
    // Passed to the entry as the old state when there is no current state to exit.
    GameStateEnum oldState = GameStateEnum::MENU;
    if (GameState* state = currentState.Get()) {
        engine::Debug::Log("[FSM] Exiting " + NameOf(state));
        oldState = state->State;
        exiting = true;
        co_await state->StartTask(state->Exit(newState->State));
        exiting = false;
    }
    if (GameState* state = newState.Get()) {
        engine::Debug::Log("[FSM] Entering " + NameOf(state));
        // Switched before the entry runs, so GetCurrentState already gives the new state during
        // it.
        currentState = newState;
        co_await state->StartTask(state->Enter(oldState));
    }
    // Must be cleared before the queue is served; otherwise ChangeState would put the request back
    // at the end.
    inTransition = false;
    ChangeToTheNextState();
}

void StateMachine::ChangeToTheNextState() {
    engine::Debug::Log("[FSM] Scheduler.Count: " + std::to_string(Scheduler.size()));
    while (!Scheduler.empty()) {
        engine::Ref<GameState> next = Scheduler.front();
        Scheduler.pop_front();
        // References that have become empty are skipped. One live request is started per call, and
        // the end of its transition calls this again for the rest.
        if (GameState* state = next.Get()) {
            ChangeState(*state);
            return;
        }
    }
}

}  // namespace game
