// The safety warning screen (keep an eye on the surroundings while walking).
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class SafetyWarningState : public ScreenState {
public:
    SafetyWarningState() : ScreenState(GameStateEnum::SAFETY_WARNING) {}
};

}  // namespace game
