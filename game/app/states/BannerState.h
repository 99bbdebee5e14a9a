// The event banner screen the menu shows from time to time.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class BannerState : public ScreenState {
public:
    BannerState() : ScreenState(GameStateEnum::BANNER) {}
};

}  // namespace game
