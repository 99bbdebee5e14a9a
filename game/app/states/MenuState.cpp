#include "game/app/states/MenuState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/GameController.h"

namespace game {

engine::Task MenuState::Enter(GameStateEnum oldState) {
    engine::Debug::Log("Enter MenuState");
    switch (oldState) {
        case GameStateEnum::HUNT:
        case GameStateEnum::CAPTURE:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CAVE:
            engine::Debug::Log("Loaded Scene ");
            co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
            co_await GameController::Instance->FadeIn();
            break;
        default:
            break;
    }
    GameController::Instance->LastTimeEnteredMenu = engine::Time::GameTime();
    co_await engine::NextFrame{};
}

engine::Task MenuState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
