/*
 * Shows the screen that belongs to the state's own State value, then yields a frame; without a
 * screen manager the transition still completes.
 */
#include "game/app/states/ScreenState.h"

#include "game/app/ScreenManager.h"

namespace game {

engine::Task ScreenState::Enter(GameStateEnum) {
    ShowScreen();
    co_await engine::NextFrame{};
}

engine::Task ScreenState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

void ScreenState::ShowScreen() const {
    if (ScreenManager* screens = ScreenManager::Instance.Get()) screens->Show(State);
}

}  // namespace game
