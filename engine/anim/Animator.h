// An animator: named states that play for a length of time, transitions between them on named
// triggers, float parameters and a playback speed, all written by the scene content. A state
// can switch objects on or off when it is entered, drive values along its length and call a
// named method of a behaviour at a point of its playback (animation events). Fired triggers
// are kept in order for tests and traces.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// How one state plays: Length seconds at speed 1, then it loops or moves on to Next (empty:
// it stays on its last moment until a trigger takes it elsewhere).
struct AnimatorState {
    std::string Name{};
    float Length = 0;
    bool Loop = false;
    std::string Next{};
};

class Animator : public Behaviour {
public:
    // The "from" of a transition that leaves whatever state is current.
    static constexpr const char* ANY_STATE = "";

    // Sets the named trigger and appends its name to the history (also while disabled: it is
    // then consumed once the animator plays again).
    void SetTrigger(std::string_view name);
    // Clears the named trigger if it is set; the history keeps it.
    void ResetTrigger(std::string_view name);
    // True while the named trigger is set: no transition has consumed it yet.
    bool IsTriggerSet(std::string_view name) const;
    // Every trigger fired since the animator was created, oldest first.
    const std::vector<std::string>& TriggerHistory() const { return history; }

    // Content: adds a state; the first one added is the state the animator starts in. A name
    // already used replaces that state's timing and keeps its events.
    void AddState(AnimatorState state);
    // Content: while `from` is current (or any state, for ANY_STATE) and `trigger` is set, the
    // trigger is consumed and `to` is entered. Transitions are tried in the order added.
    void AddTransition(std::string from, std::string trigger, std::string to);
    // Content: calls receiver's method registered under that name once the state has played
    // `time` seconds (0: on entering it; the state's length: when it has played through).
    void AddEvent(const std::string& state, float time, Behaviour& receiver, std::string method);
    // Content: switches the object on or off each time the state is entered.
    void AddActivation(const std::string& state, GameObject& object, bool active);
    // Content: while the state plays, calls apply with a value going linearly from `from` at
    // its start to `to` at its end (at once `to` for a state of no length).
    void AddCurve(const std::string& state, float from, float to, std::function<void(float)> apply);

    // Enters the named state at once, from its start; false (and an error line) when unknown.
    bool Play(std::string_view state);
    // Name of the current state of the first (only) layer; empty before any state exists.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Seconds the current state has played (at speed 1 units), within its length unless it loops.
    float CurrentStateTime() const { return stateTime; }
    // Length in seconds of the named state at speed 1; 0 for a state the animator does not have.
    float StateLength(std::string_view state) const;
    bool HasState(std::string_view state) const { return FindState(state) != nullptr; }

    // Float parameters for content and game code; an unknown name reads 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Playback speed: 1 plays states at their length, 0 holds them; negative values count as 0.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // Plays the animator after Update, so triggers fired in Update or by frame tasks act in the
    // same frame: enters the start state on the first frame, then advances the current state
    // by the frame's duration times the speed, then takes at most one trigger transition.
    void LateUpdate() override;
    // Like a freshly made animator once enabled again: back to the start state, no trigger set
    // (the history keeps them), so objects that are hidden and shown again start from rest.
    void OnDisable() override;

private:
    struct Event {
        float Time;
        Ref<Behaviour> Receiver;
        std::string Method;
    };
    struct Curve {
        float From;
        float To;
        std::function<void(float)> Apply;
    };
    struct StateData {
        AnimatorState Timing;
        std::vector<Event> Events;
        std::vector<std::pair<Ref<GameObject>, bool>> Activations;
        std::vector<Curve> Curves;
    };
    struct Transition {
        std::string From;
        std::string Trigger;
        std::string To;
    };

    StateData* FindState(std::string_view name);
    const StateData* FindState(std::string_view name) const;
    StateData* StateFor(const std::string& name, std::string_view what);
    void Enter(StateData& state);
    void Advance(float seconds);
    // Fires the current state's events in (after, upTo]; false when an event changed the state.
    bool FireEvents(float after, float upTo);
    void ApplyCurves();
    void TakeTransition();

    std::set<std::string, std::less<>> setTriggers;
    std::vector<std::string> history;
    std::vector<std::unique_ptr<StateData>> states;
    std::vector<Transition> transitions;
    std::map<std::string, float, std::less<>> floats;
    StateData* current = nullptr;
    float stateTime = 0;
    float speed = 1;
    uint64_t entries = 0;  // counts state entries, so an event can tell that it moved the state
};

}  // namespace engine
