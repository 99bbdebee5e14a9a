// The inventory screen: the villains the player has captured.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class InventoryState : public ScreenState {
public:
    InventoryState() : ScreenState(GameStateEnum::INVENTORY) {}
    engine::Task Enter(GameStateEnum oldState) override;
};

}  // namespace game
