#include "game/app/states/CaveState.h"

#include "engine/core/Engine.h"
#include "game/app/GameController.h"

namespace game {

engine::Task CaveState::Enter(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
}

engine::Task CaveState::Exit(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    co_await engine::NextFrame{};
}

}  // namespace game
