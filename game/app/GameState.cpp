#include "game/app/GameState.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"

namespace game {

// The phone's back key leads back to the menu, except in the menu itself and where the player
// must finish first or has the screen's own way out: introduction, hero choice, capture, photo.
void GameState::UpdateState() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) return;
    GameController* controller = GameController::Instance.Get();
    GameState* current = controller && controller->StateMachine
                             ? controller->StateMachine->GetCurrentState()
                             : nullptr;
    if (!current) return;
    switch (current->State) {
        case GameStateEnum::MENU:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CHARACTER:
        case GameStateEnum::INTRODUCTION:
        case GameStateEnum::CAPTURE:
            return;
        case GameStateEnum::REGISTER:
            if (engine::Settings().GetString(CharacterState::CHOOSEN_CHARACTER).empty()) {
                controller->ChangeState(GameStateEnum::CHARACTER);
                return;
            }
            break;
        default:
            break;
    }
    engine::Debug::Log("BACK TO MENU");
    controller->ChangeState(GameStateEnum::MENU);
}

}  // namespace game
