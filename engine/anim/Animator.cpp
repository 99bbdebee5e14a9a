/*
 * Plays named states over time and drives objects from them. Content first adds states, then the
 * events, activations, curves and tracks that hang on them, then transitions. Each LateUpdate
 * moves the current state's time on, fires the events passed, applies the values for the new time
 * and then takes at most one transition. Event handlers and activations can change the state while
 * this runs, so a counter raised on every entry and on disabling tells the running code that its
 * state is no longer current.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string NO_STATE;

// Tracks of every kind store four-part keys, so one Sample serves them all. A single float goes in
// x, where Tint reads the alpha.
glm::vec4 Widen(const glm::vec3& v) { return {v, 0}; }
glm::vec4 Widen(const Color& c) { return {c.R, c.G, c.B, c.A}; }
glm::vec4 Widen(float a) { return {a, 0, 0, 0}; }

template <class T>
std::vector<Key<glm::vec4>> Widen(const std::vector<Key<T>>& keys) {
    std::vector<Key<glm::vec4>> wide;
    wide.reserve(keys.size());
    for (const Key<T>& key : keys) wide.push_back({key.Time, Widen(key.Value), key.Ease});
    return wide;
}

// The value of keys at a time: held before the first and after the last key.
glm::vec4 Sample(const std::vector<Key<glm::vec4>>& keys, float time) {
    // Needs at least one key, which AddTrack ensures, and keys in rising time order, which nothing
    // here sorts.
    if (time <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key<glm::vec4>& to = keys[i];
        // Finds the first key later than the time. Of two keys at the same time the later one
        // wins, which gives a jump.
        if (time >= to.Time) continue;
        const Key<glm::vec4>& from = keys[i - 1];
        float span = to.Time - from.Time;
        // The easing belongs to the key being approached. With keys at 0 and 0.08 and OUT, time
        // 0.02 is a quarter of the way, which eases to about 0.58.
        float share = Eased(to.Ease, span > 0 ? (time - from.Time) / span : 1.0f);
        return from.Value + (to.Value - from.Value) * share;
    }
    return keys.back().Value;
}

// Sets the tint of everything on the object that draws with one; alpha only, or all of it.
void Tint(GameObject& target, const glm::vec4& value, bool alphaOnly) {
    auto tinted = [&](Color color) {
        if (!alphaOnly)
            color = {value.r, value.g, value.b, value.a};
        else
            color.A = value.x;
        return color;
    };
    for (Graphic* graphic : target.GetComponents<Graphic>())
        graphic->SetColor(tinted(graphic->GetColor()));
    for (SpriteRenderer* sprite : target.GetComponents<SpriteRenderer>())
        sprite->SetColor(tinted(sprite->GetColor()));
    for (MeshRenderer* mesh : target.GetComponents<MeshRenderer>()) {
        // Works on a local material and sets it back, so everything but the main colour is kept.
        Material material = mesh->GetMaterial();
        material.MainColor = tinted(material.MainColor);
        mesh->SetMaterial(std::move(material));
    }
}

}  // namespace

// Progress is clamped first, but the result can pass 1 with BACK: progress 0.5 gives about 1.09.
// STEP stays at 0 until the end, so a track holds its previous key and then jumps.
float Eased(Ease ease, float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN:
            return t * t * t;
        case Ease::OUT:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::IN_OUT:
            // Both halves meet at 0.5, where each formula gives 0.5.
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::BACK: {
            // Overshoots by about a tenth before settling on the key.
            constexpr float C1 = 1.70158f;
            constexpr float C3 = C1 + 1;
            const float u = t - 1;
            return 1 + C3 * u * u * u + C1 * u * u;
        }
        case Ease::STEP:
            return t < 1 ? 0.0f : 1.0f;
    }
    return t;
}

// The trigger waits until a transition uses it, ResetTrigger removes it or the animator is
// disabled. The history keeps the name in all three cases.
void Animator::SetTrigger(std::string_view name) {
    setTriggers.emplace(name);
    history.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = setTriggers.find(name); it != setTriggers.end()) setTriggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return setTriggers.contains(name); }

// Adding a known name replaces only its timing; its events, tracks and place in the order stay.
// The first state added is the one the animator starts in. States are held by pointer, so the
// current one stays valid when the list grows.
void Animator::AddState(AnimatorState state) {
    if (StateData* existing = FindState(state.Name)) {
        existing->Timing = std::move(state);
        return;
    }
    auto data = std::make_unique<StateData>();
    data->Timing = std::move(state);
    states.push_back(std::move(data));
}

// Names are not checked here; a missing target is reported when its trigger comes up. Earlier
// transitions win over later ones.
void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

// An event at time 0 fires on entry. One set later than the state's length is never reached.
void Animator::AddEvent(const std::string& state, float time, Behaviour& receiver,
                        std::string method) {
    if (StateData* data = StateFor(state, "an event"))
        data->Events.push_back({time, Ref<Behaviour>(receiver), std::move(method)});
}

void Animator::AddActivation(const std::string& state, GameObject& object, bool active) {
    if (StateData* data = StateFor(state, "an activation"))
        data->Activations.emplace_back(Ref<GameObject>(object), active);
}

// The value runs evenly from one end to the other over the whole length of the state, without
// easing.
void Animator::AddCurve(const std::string& state, float from, float to,
                        std::function<void(float)> apply) {
    if (StateData* data = StateFor(state, "a curve"))
        data->Curves.push_back({from, to, std::move(apply)});
}

void Animator::AddPositionKeys(const std::string& state, GameObject& target,
                               std::vector<Key<glm::vec3>> keys) {
    AddTrack(state, target, Property::POSITION, Widen(keys));
}

void Animator::AddScaleKeys(const std::string& state, GameObject& target,
                            std::vector<Key<glm::vec3>> keys) {
    AddTrack(state, target, Property::SCALE, Widen(keys));
}

void Animator::AddRotationKeys(const std::string& state, GameObject& target,
                               std::vector<Key<glm::vec3>> keys) {
    AddTrack(state, target, Property::ROTATION, Widen(keys));
}

void Animator::AddColorKeys(const std::string& state, GameObject& target,
                            std::vector<Key<Color>> keys) {
    AddTrack(state, target, Property::COLOR, Widen(keys));
}

void Animator::AddAlphaKeys(const std::string& state, GameObject& target,
                            std::vector<Key<float>> keys) {
    AddTrack(state, target, Property::ALPHA, Widen(keys));
}

void Animator::AddSpriteKeys(const std::string& state, GameObject& target,
                             std::vector<SpriteKey> keys) {
    if (keys.empty()) {
        Debug::LogError("[Animator] '" + Name() + "': a sprite track of state '" + state +
                        "' needs at least one key.");
        return;
    }
    if (StateData* data = StateFor(state, "a sprite track"))
        data->SpriteTracks.push_back({Ref<GameObject>(target), std::move(keys)});
}

void Animator::AddTrack(const std::string& state, GameObject& target, Property drives,
                        std::vector<Key<glm::vec4>> keys) {
    // Sample reads the first and last key without checking, so an empty track must not get in.
    if (keys.empty()) {
        Debug::LogError("[Animator] '" + Name() + "': a track of state '" + state +
                        "' needs at least one key.");
        return;
    }
    if (StateData* data = StateFor(state, "a track"))
        data->Tracks.push_back({Ref<GameObject>(target), drives, std::move(keys)});
}

// Enters the state at once, without waiting for LateUpdate, and restarts it if it is already
// current. Triggers that are set stay set.
bool Animator::Play(std::string_view state) {
    StateData* data = FindState(state);
    if (!data) {
        Debug::LogError("[Animator] '" + Name() + "' has no state '" + std::string(state) +
                        "' to play; add it with AddState first.");
        return false;
    }
    Enter(*data);
    return true;
}

// Before the first update this names the state that LateUpdate is going to enter.
const std::string& Animator::CurrentStateName() const {
    if (current) return current->Timing.Name;
    return states.empty() ? NO_STATE : states.front()->Timing.Name;
}

// An unknown state gives 0, the same as a state without length.
float Animator::StateLength(std::string_view state) const {
    const StateData* data = FindState(state);
    return data ? data->Timing.Length : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    auto it = floats.find(name);
    if (it == floats.end())
        floats.emplace(std::string(name), value);
    else
        it->second = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0 : it->second;
}

// The first update only enters the first state; time starts to run in the one after.
void Animator::LateUpdate() {
    if (states.empty()) return;
    if (!current)
        Enter(*states.front());
    else {
        // Negative factors count as 0, so time never runs backwards. Speed 2 with a state factor
        // of 0.5 plays at normal rate; a factor that was never set reads as 0 and holds the state
        // still.
        float rate = std::max(speed, 0.0f);
        if (const std::string& factor = current->Timing.SpeedFloat; !factor.empty())
            rate *= std::max(GetFloat(factor), 0.0f);
        Advance(Time::DeltaTime() * rate);
    }
    // An event fired in Advance can disable this animator, which clears the current state.
    if (current) TakeTransition();
}

// Forgets the state and the waiting triggers, so the next LateUpdate starts again from the first
// state. Raising the counter stops an event loop that is still running.
void Animator::OnDisable() {
    setTriggers.clear();
    current = nullptr;
    ++entries;
}

Animator::StateData* Animator::FindState(std::string_view name) {
    for (auto& state : states)
        if (state->Timing.Name == name) return state.get();
    return nullptr;
}

const Animator::StateData* Animator::FindState(std::string_view name) const {
    for (auto& state : states)
        if (state->Timing.Name == name) return state.get();
    return nullptr;
}

// The second argument only words the error; callers skip their addition when they get null.
Animator::StateData* Animator::StateFor(const std::string& name, std::string_view what) {
    StateData* data = FindState(name);
    if (!data)
        Debug::LogError("[Animator] '" + Name() + "' has no state '" + name + "' to add " +
                        std::string(what) + " to; add the state first.");
    return data;
}

void Animator::Enter(StateData& state) {
    current = &state;
    stateTime = 0;
    ++entries;
    uint64_t entry = entries;
    for (auto& [object, active] : state.Activations)
        if (GameObject* target = object.Get()) target->SetActive(active);
    // Switching objects on or off can run code that plays another state or disables this animator.
    // The curves and events below would then work on the wrong state or on none.
    if (entry != entries) return;
    // The opening values are applied before the events at time 0, so their handlers find the
    // state's first pose in place.
    ApplyCurves();
    FireEvents(-1, 0);
}

// Needs a current state. Each event step can replace it, so a false result from FireEvents ends
// the call at once.
void Animator::Advance(float seconds) {
    if (seconds <= 0) return;
    const AnimatorState& timing = current->Timing;
    float length = timing.Length;
    if (timing.Loop && length > 0) {
        float after = stateTime;
        float time = stateTime + seconds;
        // With length 1, time 0.9 and a step of 0.3, events up to 1 fire first, then the time
        // wraps to 0.2 and those from 0 to 0.2 fire. Starting at -1 lets events at time 0 fire
        // again.
        if (time >= length) {
            // Whole cycles beyond the first would only repeat the same events in one frame.
            if (!FireEvents(after, length)) return;
            time = std::fmod(time, length);
            after = -1;
        }
        stateTime = time;
        if (!FireEvents(after, time)) return;
        ApplyCurves();
        return;
    }
    bool played = stateTime + seconds >= length;
    float after = stateTime;
    // A state that has ended rests at its length. Its values are still applied each frame, but its
    // events do not repeat, since the window is then empty.
    stateTime = std::min(stateTime + seconds, length);
    if (!FireEvents(after, stateTime)) return;
    ApplyCurves();
    // The next state starts at 0; time left over from this step is dropped.
    if (played && !timing.Next.empty()) {
        if (StateData* next = FindState(timing.Next))
            Enter(*next);
        else
            Debug::LogError("[Animator] '" + Name() + "': state '" + timing.Name +
                            "' moves on to '" + timing.Next + "', which does not exist.");
    }
}

// Fires events later than the first bound and up to and including the second, so neighbouring
// steps never fire one twice. They go in the order they were added, not by time. Returns false
// once a handler has changed or cleared the state.
bool Animator::FireEvents(float after, float upTo) {
    uint64_t entry = entries;
    StateData* state = current;
    for (size_t i = 0; i < state->Events.size(); ++i) {
        // Taken as a copy, because the handler may add events to this state and move the list in
        // memory.
        Event event = state->Events[i];
        if (event.Time <= after || event.Time > upTo) continue;
        Behaviour* receiver = event.Receiver.Get();
        if (!receiver || receiver->IsDestroyed())
            Debug::LogError("[Animator] '" + Name() + "': the receiver of event '" + event.Method +
                            "' in state '" + state->Timing.Name + "' is gone.");
        else if (!receiver->CallNamed(event.Method))
            Debug::LogError("[Animator] '" + Name() + "': '" + receiver->Name() +
                            "' has no method '" + event.Method + "' for the event in state '" +
                            state->Timing.Name + "'.");
        if (entry != entries) return false;
    }
    return true;
}

// Needs a current state. One without length counts as finished, so its curves go straight to their
// end value.
void Animator::ApplyCurves() {
    const float length = current->Timing.Length;
    float progress = length > 0 ? std::clamp(stateTime / length, 0.0f, 1.0f) : 1.0f;
    for (auto& curve : current->Curves)
        curve.Apply(curve.From + (curve.To - curve.From) * progress);
    // A state of no length rests on its last keys, as its curves rest on their ends.
    const float time = length > 0 ? stateTime : std::numeric_limits<float>::max();
    for (const Track& track : current->Tracks) {
        GameObject* target = track.Target.Get();
        // Tracks do not keep their targets alive; one that is gone is skipped.
        if (!target) continue;
        const glm::vec4 value = Sample(track.Keys, time);
        Transform& transform = target->GetTransform();
        switch (track.Drives) {
            case Property::POSITION:
                transform.SetLocalPosition(glm::vec3(value));
                break;
            case Property::SCALE:
                transform.SetLocalScale(glm::vec3(value));
                break;
            case Property::ROTATION:
                transform.SetLocalEulerAngles(glm::vec3(value));
                break;
            case Property::COLOR:
                Tint(*target, value, false);
                break;
            case Property::ALPHA:
                Tint(*target, value, true);
                break;
        }
    }
    for (const SpriteTrack& track : current->SpriteTracks) {
        GameObject* target = track.Target.Get();
        if (!target) continue;
        const SpriteKey* shown = &track.Keys.front();
        // The last key already reached is shown, and the first one before any is reached. Pictures
        // switch without blending, and are set only when they differ.
        for (const SpriteKey& key : track.Keys)
            if (key.Time <= time) shown = &key;
        if (Image* image = target->GetComponent<Image>();
            image && image->GetSprite() != shown->Sprite)
            image->SetSprite(shown->Sprite);
        if (SpriteRenderer* sprite = target->GetComponent<SpriteRenderer>();
            sprite && sprite->GetSprite() != shown->Sprite)
            sprite->SetSprite(shown->Sprite);
    }
}

void Animator::TakeTransition() {
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition transition = transitions[i];
        // An empty source name matches every state.
        if (!transition.From.empty() && transition.From != current->Timing.Name) continue;
        if (!IsTriggerSet(transition.Trigger)) continue;
        StateData* target = FindState(transition.To);
        if (!target) {
            Debug::LogError("[Animator] '" + Name() + "': trigger '" + transition.Trigger +
                            "' leads to state '" + transition.To + "', which does not exist.");
            continue;
        }
        // Cleared before entering, so that a trigger of the same name set by the new state's
        // events is kept for the next update.
        ResetTrigger(transition.Trigger);
        Enter(*target);
        // One transition per update; other triggers that are set wait for the next.
        return;
    }
}

}  // namespace engine
