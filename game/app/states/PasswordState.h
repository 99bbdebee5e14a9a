// The event-code entry screen, for a near destination that asks for a code.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class PasswordState : public ScreenState {
public:
    PasswordState() : ScreenState(GameStateEnum::PASSWORD) {}
};

}  // namespace game
