#include "game/app/states/MenuState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/app/states/IntroductionState.h"

namespace game {

engine::Task MenuState::Enter(GameStateEnum oldState) {
    engine::Debug::Log("Enter MenuState");
    HideAllArms();
    switch (oldState) {
        case GameStateEnum::HUNT:
        case GameStateEnum::CAPTURE:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CAVE:
            engine::Debug::Log("Loaded Scene ");
            co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
            // The fresh main scene opens on the introduction; the menu takes its place without
            // the usual show-then-hide.
            if (ScreenManager* screens = ScreenManager::Instance.Get())
                co_await screens->StartWithMenu();
            else
                engine::Debug::LogError("[MenuState] The main scene has no screen manager.");
            co_await GameController::Instance->FadeIn();
            break;
        case GameStateEnum::MENU:
            break;
        default:
            if (ScreenManager* screens = ScreenManager::Instance.Get()) screens->Show(State);
            break;
    }
    GameController::Instance->LastTimeEnteredMenu = engine::Time::GameTime();
    co_await engine::NextFrame{};
}

engine::Task MenuState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
