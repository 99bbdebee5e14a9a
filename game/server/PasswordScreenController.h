// The event-code screen's logic: checks the typed code for the near destination and tells the
// player the outcome; an accepted code goes on through the menu's hunt routine.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/InputField.h"

namespace game {

class PasswordScreenController : public engine::Behaviour {
public:
    // Editor-set values: the code field, and the menu's hunt routine that an accepted code goes
    // on with (the hunt or the route screen).
    engine::Ref<engine::InputField> PasswordTextbox;
    std::function<void()> Hunt;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"PasswordTextbox", PasswordTextbox}};
    }

    // The send button: checks the typed code, then acts on the outcome.
    void SendPasswordClick();
    // The back button: clears the field and returns to the menu.
    void BackClick();

private:
    engine::Task CheckPassword();
};

}  // namespace game
