// An animator: named states that play for a length of time, transitions between them on named
// triggers, float parameters and a playback speed, all written by the scene content. A state
// can switch objects on or off when it is entered, move objects along keyframed tracks
// (position, scale, rotation, colour, alpha, sprite), drive values along its length and call a
// named method of a behaviour at a point of its playback (animation events). Fired triggers
// are kept in order for tests and traces.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

// How a track moves from one key to the next: LINEAR at an even pace, IN starting slowly, OUT
// ending slowly, IN_OUT both, BACK overshooting a little before it settles, STEP holding the
// earlier value until the key's time.
enum class Ease { LINEAR, IN, OUT, IN_OUT, BACK, STEP };

// The share of the way travelled at `progress` (0 to 1) of one key's span.
float Eased(Ease ease, float progress);

// One key of a track: at `Time` seconds into the state the value is `Value`; `Ease` shapes the
// way there from the key before.
template <class T>
struct Key {
    float Time = 0;
    T Value{};
    engine::Ease Ease = engine::Ease::LINEAR;
};

// A key of a sprite track: from `Time` seconds into the state the object shows `Sprite`.
struct SpriteKey {
    float Time = 0;
    std::shared_ptr<engine::Sprite> Sprite;
};

// How one state plays: Length seconds at speed 1, then it loops or moves on to Next (empty:
// it stays on its last moment until a trigger takes it elsewhere). With SpeedFloat named, the
// state plays that float parameter's value times faster (0 holds it; negative counts as 0).
struct AnimatorState {
    std::string Name{};
    float Length = 0;
    bool Loop = false;
    std::string Next{};
    std::string SpeedFloat{};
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

    // Content: keyframed tracks that move `target` while the state plays. Key times are seconds
    // into the state (at speed 1), in rising order; before the first key the track holds the
    // first value, after the last the last one. A state of no length holds its last keys.
    // Position is the local position (for a UI element: its offset in reference units).
    void AddPositionKeys(const std::string& state, GameObject& target,
                         std::vector<Key<glm::vec3>> keys);
    void AddScaleKeys(const std::string& state, GameObject& target,
                      std::vector<Key<glm::vec3>> keys);
    // Local rotation as Euler angles in degrees (see Transform::SetLocalEulerAngles).
    void AddRotationKeys(const std::string& state, GameObject& target,
                         std::vector<Key<glm::vec3>> keys);
    // The tint of the target's UI graphics and sprite renderers and its mesh's material colour.
    void AddColorKeys(const std::string& state, GameObject& target, std::vector<Key<Color>> keys);
    // Only the alpha of that tint, so a fade keeps whatever colour the element has.
    void AddAlphaKeys(const std::string& state, GameObject& target, std::vector<Key<float>> keys);
    // The sprite of the target's UI image or sprite renderer.
    void AddSpriteKeys(const std::string& state, GameObject& target, std::vector<SpriteKey> keys);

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
    // Every float parameter set so far, by name.
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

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
    enum class Property { POSITION, SCALE, ROTATION, COLOR, ALPHA };
    struct Track {
        Ref<GameObject> Target;
        Property Drives;
        std::vector<Key<glm::vec4>> Keys;
    };
    struct SpriteTrack {
        Ref<GameObject> Target;
        std::vector<SpriteKey> Keys;
    };
    struct StateData {
        AnimatorState Timing;
        std::vector<Event> Events;
        std::vector<std::pair<Ref<GameObject>, bool>> Activations;
        std::vector<Curve> Curves;
        std::vector<Track> Tracks;
        std::vector<SpriteTrack> SpriteTracks;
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
    void AddTrack(const std::string& state, GameObject& target, Property drives,
                  std::vector<Key<glm::vec4>> keys);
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
