/*
 * Shows the screen, then starts the inventory controller of the main scene; a missing controller
 * is logged and the state is entered all the same, one frame later.
 */
#include "game/app/states/InventoryState.h"

#include "engine/core/Log.h"
#include "game/app/InventoryScreenController.h"

namespace game {

engine::Task InventoryState::Enter(GameStateEnum) {
    engine::Debug::Log("Enter InventoryState");
    ShowScreen();
    if (InventoryScreenController* inventory = InventoryScreenController::Instance.Get())
        inventory->StartInventory();
    else
        engine::Debug::LogError(
            "[InventoryState] The main scene has no inventory screen controller.");
    co_await engine::NextFrame{};
}

}  // namespace game
