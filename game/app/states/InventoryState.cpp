#include "game/app/states/InventoryState.h"

#include "engine/core/Log.h"

namespace game {

engine::Task InventoryState::Enter(GameStateEnum oldState) {
    engine::Debug::Log("Enter InventoryState");
    co_await ScreenState::Enter(oldState);
}

}  // namespace game
