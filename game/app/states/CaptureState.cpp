/*
 * Waits for the fade-out to end before starting the scene load, so that the switch happens on a
 * dark screen.
 */
#include "game/app/states/CaptureState.h"

#include "engine/core/Engine.h"
#include "game/app/GameController.h"

namespace game {

engine::Task CaptureState::Enter(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
    co_await engine::NextFrame{};
}

engine::Task CaptureState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
