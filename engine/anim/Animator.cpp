#include "engine/anim/Animator.h"

namespace engine {

void Animator::SetTrigger(std::string_view name) {
    setTriggers.emplace(name);
    history.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = setTriggers.find(name); it != setTriggers.end()) setTriggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return setTriggers.contains(name); }

}  // namespace engine
