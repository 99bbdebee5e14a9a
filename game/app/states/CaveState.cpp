#include "game/app/states/CaveState.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "game/app/GameController.h"

namespace game {

namespace {

// The cave is played sideways, either way round.
void TurnToLandscape() {
    engine::Screen& screen = engine::Screen::Current();
    screen.SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
    screen.AutorotateToPortrait = false;
    screen.AutorotateToPortraitUpsideDown = false;
    screen.AutorotateToLandscapeLeft = true;
    screen.AutorotateToLandscapeRight = true;
}

}  // namespace

engine::Task CaveState::Enter(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    TurnToLandscape();
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
}

engine::Task CaveState::Exit(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    // The permissions stay: the menu's entry sets its own.
    engine::Screen::Current().SetOrientation(engine::ScreenOrientation::PORTRAIT);
    co_await engine::NextFrame{};
}

}  // namespace game
