#include "game/app/GameState.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"

namespace game {

// The phone's back key leads back to the menu, except where leaving would skip something the
// player must finish (the introduction, the hero choice, a capture) or where it is the menu.
void GameState::UpdateState() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) return;
    GameController& controller = *GameController::Instance;
    switch (controller.StateMachine->GetCurrentState()->State) {
        case GameStateEnum::MENU:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CHARACTER:
        case GameStateEnum::INTRODUCTION:
        case GameStateEnum::CAPTURE:
            return;
        case GameStateEnum::REGISTER:
            if (engine::Settings().GetString(CharacterState::CHOOSEN_CHARACTER).empty()) {
                controller.ChangeState(GameStateEnum::CHARACTER);
                return;
            }
            break;
        default:
            break;
    }
    engine::Debug::Log("BACK TO MENU");
    controller.ChangeState(GameStateEnum::MENU);
}

}  // namespace game
