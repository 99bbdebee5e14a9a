// The registration screen's content: the form's fields and buttons and their wiring.
#pragma once

#include "content/MainScreens.h"
#include "engine/anim/Animator.h"

namespace game {

// Fills the registration screen: its controller on the root, and in its panel the name,
// e-mail, phone and shopping-centre fields and the register, Facebook and continue buttons.
// Returns the screen's animator, for the screen manager.
engine::Animator& BuildRegisterScreen(const Screen& screen);

}  // namespace game
