/*
 * Enters the menu along a path chosen by the state it comes from. After a state with its own scene
 * the main scene is loaded and the screen faded in; after another screen the menu is just shown.
 * All paths start by hiding the arms and allowing portrait rotation, and end by resuming the
 * ambience and recording the entry time on the game controller.
 */
#include "game/app/states/MenuState.h"

#include "engine/anim/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/app/GameController.h"
#include "game/app/MenuScreenController.h"
#include "game/app/ScreenManager.h"
#include "game/app/states/IntroductionState.h"

namespace game {

namespace {

// The menu turns with the phone, upright either way up, never sideways.
void AllowPortraitRotation() {
    // The directions are set before auto-rotation is switched on, so landscape is already ruled
    // out when it starts.
    engine::Screen& screen = engine::Screen::Current();
    screen.AutorotateToPortrait = true;
    screen.AutorotateToPortraitUpsideDown = true;
    screen.AutorotateToLandscapeLeft = false;
    screen.AutorotateToLandscapeRight = false;
    screen.SetOrientation(engine::ScreenOrientation::AUTO_ROTATION);
}

// The menu's background sound, started again only when it has stopped.
void ResumeAmbience() {
    engine::GameObject* ambience = engine::FindObject(MenuState::AMBIENCE_OBJECT);
    engine::AudioSource* source =
        ambience ? ambience->GetComponent<engine::AudioSource>() : nullptr;
    // A missing object or source leaves the menu silent, without an error.
    if (source && !source->IsPlaying()) source->Play();
}

}  // namespace

engine::Task MenuState::Enter(GameStateEnum oldState) {
    engine::Debug::Log("Enter MenuState");
    HideAllArms();
    AllowPortraitRotation();
    switch (oldState) {
        case GameStateEnum::HUNT:
        case GameStateEnum::CAPTURE:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CAVE:
            engine::Debug::Log("Loaded Scene ");
            // The load has to finish before the lookups below, because the menu controller and the
            // screen manager are expected in the newly loaded scene.
            co_await engine::SceneManager::LoadSceneAsync(SCENE_NAME);
            if (MenuScreenController* menu = MenuScreenController::Instance.Get())
                menu->Enter();
            else
                engine::Debug::LogError("[MenuState] The main scene has no menu controller.");
            // The fresh main scene opens on the introduction; the menu takes its place without
            // the usual show-then-hide.
            if (ScreenManager* screens = ScreenManager::Instance.Get())
                co_await screens->StartWithMenu();
            else
                engine::Debug::LogError("[MenuState] The main scene has no screen manager.");
            // The fade comes last, when the menu has already replaced the introduction, so the
            // swap stays hidden.
            co_await GameController::Instance->FadeIn();
            break;
        // No screen changes here, but the steps before and after the switch still run.
        case GameStateEnum::MENU:
            break;
        default:
            if (MenuScreenController* menu = MenuScreenController::Instance.Get()) menu->Enter();
            if (ScreenManager* screens = ScreenManager::Instance.Get()) screens->Show(State);
            break;
    }
    ResumeAmbience();
    GameController::Instance->LastTimeEnteredMenu = engine::Time::GameTime();
    co_await engine::NextFrame{};
}

engine::Task MenuState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
