#include "game/app/states/CharacterState.h"

#include "engine/core/Log.h"

namespace game {

engine::Task CharacterState::Enter(GameStateEnum oldState) {
    engine::Debug::Log("Enter CharacterState");
    co_await ScreenState::Enter(oldState);
}

}  // namespace game
