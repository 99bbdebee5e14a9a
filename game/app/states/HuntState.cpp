/*
 * Loads the hunt scene between a fade-out and a fade-in, so that the load happens on a dark
 * screen, and leaves out its own fade-out on both edges with the capture state.
 */
#include "game/app/states/HuntState.h"

#include "engine/core/Engine.h"
#include "game/app/GameController.h"

namespace game {

engine::Task HuntState::Enter(GameStateEnum oldState) {
    if (oldState != GameStateEnum::CAPTURE) co_await GameController::Instance->FadeOut();
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
    co_await GameController::Instance->FadeIn();
}

engine::Task HuntState::Exit(GameStateEnum newState) {
    if (newState != GameStateEnum::CAPTURE) co_await GameController::Instance->FadeOut();
}

}  // namespace game
