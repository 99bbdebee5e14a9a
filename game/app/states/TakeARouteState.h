// The route screen, shown while the player is not yet near enough to a destination to hunt.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class TakeARouteState : public ScreenState {
public:
    TakeARouteState() : ScreenState(GameStateEnum::TAKE_A_ROUTE) {}
};

}  // namespace game
