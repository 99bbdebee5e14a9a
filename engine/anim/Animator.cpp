#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
const std::string NO_STATE;
}

void Animator::SetTrigger(std::string_view name) {
    setTriggers.emplace(name);
    history.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = setTriggers.find(name); it != setTriggers.end()) setTriggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return setTriggers.contains(name); }

void Animator::AddState(AnimatorState state) {
    if (StateData* existing = FindState(state.Name)) {
        existing->Timing = std::move(state);
        return;
    }
    auto data = std::make_unique<StateData>();
    data->Timing = std::move(state);
    states.push_back(std::move(data));
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::AddEvent(const std::string& state, float time, Behaviour& receiver,
                        std::string method) {
    if (StateData* data = StateFor(state, "an event"))
        data->Events.push_back({time, Ref<Behaviour>(receiver), std::move(method)});
}

void Animator::AddActivation(const std::string& state, GameObject& object, bool active) {
    if (StateData* data = StateFor(state, "an activation"))
        data->Activations.emplace_back(Ref<GameObject>(object), active);
}

void Animator::AddCurve(const std::string& state, float from, float to,
                        std::function<void(float)> apply) {
    if (StateData* data = StateFor(state, "a curve"))
        data->Curves.push_back({from, to, std::move(apply)});
}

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

const std::string& Animator::CurrentStateName() const {
    if (current) return current->Timing.Name;
    return states.empty() ? NO_STATE : states.front()->Timing.Name;
}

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

void Animator::LateUpdate() {
    if (states.empty()) return;
    if (!current)
        Enter(*states.front());
    else
        Advance(Time::DeltaTime() * std::max(speed, 0.0f));
    if (current) TakeTransition();
}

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
    if (entry != entries) return;
    ApplyCurves();
    FireEvents(-1, 0);
}

void Animator::Advance(float seconds) {
    if (seconds <= 0) return;
    const AnimatorState& timing = current->Timing;
    float length = timing.Length;
    if (timing.Loop && length > 0) {
        float after = stateTime;
        float time = stateTime + seconds;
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
    stateTime = std::min(stateTime + seconds, length);
    if (!FireEvents(after, stateTime)) return;
    ApplyCurves();
    if (played && !timing.Next.empty()) {
        if (StateData* next = FindState(timing.Next))
            Enter(*next);
        else
            Debug::LogError("[Animator] '" + Name() + "': state '" + timing.Name +
                            "' moves on to '" + timing.Next + "', which does not exist.");
    }
}

bool Animator::FireEvents(float after, float upTo) {
    uint64_t entry = entries;
    StateData* state = current;
    for (size_t i = 0; i < state->Events.size(); ++i) {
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

void Animator::ApplyCurves() {
    const float length = current->Timing.Length;
    float progress = length > 0 ? std::clamp(stateTime / length, 0.0f, 1.0f) : 1.0f;
    for (auto& curve : current->Curves)
        curve.Apply(curve.From + (curve.To - curve.From) * progress);
}

void Animator::TakeTransition() {
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition transition = transitions[i];
        if (!transition.From.empty() && transition.From != current->Timing.Name) continue;
        if (!IsTriggerSet(transition.Trigger)) continue;
        StateData* target = FindState(transition.To);
        if (!target) {
            Debug::LogError("[Animator] '" + Name() + "': trigger '" + transition.Trigger +
                            "' leads to state '" + transition.To + "', which does not exist.");
            continue;
        }
        ResetTrigger(transition.Trigger);
        Enter(*target);
        return;
    }
}

}  // namespace engine
