#include "game/app/states/TakePhotoState.h"

#include "engine/core/Engine.h"
#include "game/app/GameController.h"

namespace game {

engine::Task TakePhotoState::Enter(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
    co_await engine::NextFrame{};
}

engine::Task TakePhotoState::Exit(GameStateEnum) { co_await GameController::Instance->FadeOut(); }

}  // namespace game
