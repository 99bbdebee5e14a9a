/*
 * Both transitions wait a single frame and touch nothing else.
 */
#include "game/app/states/LimboState.h"

namespace game {

engine::Task LimboState::Enter(GameStateEnum) { co_await engine::NextFrame{}; }

engine::Task LimboState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
