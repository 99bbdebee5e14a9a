/*
 * Darkens the screen, loads the photo scene and switches its AR camera on, then returns without a
 * fade-in, which is left to the scene.
 */
#include "game/app/states/TakePhotoState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ArCamera.h"
#include "game/app/GameController.h"

namespace game {

engine::Task TakePhotoState::Enter(GameStateEnum) {
    co_await GameController::Instance->FadeOut();
    // The load must complete before the camera is searched for, or the search would run on the
    // scene being left.
    co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
    // Every photo scene shows the camera's picture behind the characters.
    if (engine::ArCamera* camera = engine::FindObjectOfType<engine::ArCamera>(true))
        camera->SetEnabled(true);
    else
        engine::Debug::LogError("[TakePhotoState] The photo scene has no AR camera.");
    co_await engine::NextFrame{};
}

engine::Task TakePhotoState::Exit(GameStateEnum) { co_await GameController::Instance->FadeOut(); }

}  // namespace game
