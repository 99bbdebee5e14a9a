// An animator driven by named triggers. A trigger stays set until the animation that consumes
// it clears it or ResetTrigger does; every fired trigger is kept in order for tests and traces.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Behaviour {
public:
    // Sets the named trigger and appends its name to the history (also while disabled).
    void SetTrigger(std::string_view name);
    // Clears the named trigger if it is set; the history keeps it.
    void ResetTrigger(std::string_view name);
    // True while the named trigger is set.
    bool IsTriggerSet(std::string_view name) const;
    // Every trigger fired since the animator was created, oldest first.
    const std::vector<std::string>& TriggerHistory() const { return history; }

private:
    std::set<std::string, std::less<>> setTriggers;
    std::vector<std::string> history;
};

}  // namespace engine
