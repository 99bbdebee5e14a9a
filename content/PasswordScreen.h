// The event-code screen's content: the code field and the send and back buttons.
#pragma once

#include "content/MainScreens.h"
#include "engine/anim/Animator.h"

namespace game {

// Fills the event-code screen: its controller on the root, and in its panel a hint, the code
// field and the send and back buttons. Returns the screen's animator, for the screen manager.
engine::Animator& BuildPasswordScreen(const Screen& screen);

}  // namespace game
