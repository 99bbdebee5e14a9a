#include "game/app/states/ScreenState.h"

namespace game {

engine::Task ScreenState::Enter(GameStateEnum) { co_await engine::NextFrame{}; }

engine::Task ScreenState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
