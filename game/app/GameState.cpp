#include "game/app/GameState.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/common/GameFlow.h"
#include "game/common/StoredKeys.h"

namespace game {

// The phone's back key leads back to the menu, except in the menu itself and where the player
// must finish first or has the screen's own way out: introduction, hero choice, capture, photo.
void GameState::UpdateState() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) return;
    GameFlow* flow = GameFlow::Live();
    std::optional<GameStateEnum> current = flow ? flow->CurrentState() : std::nullopt;
    if (!current) return;
    switch (*current) {
        case GameStateEnum::MENU:
        case GameStateEnum::TAKE_PHOTO:
        case GameStateEnum::CHARACTER:
        case GameStateEnum::INTRODUCTION:
        case GameStateEnum::CAPTURE:
            return;
        case GameStateEnum::REGISTER:
            if (StoredKeys::CHOOSEN_CHARACTER.Read().empty()) {
                flow->ChangeState(GameStateEnum::CHARACTER);
                return;
            }
            break;
        default:
            break;
    }
    engine::Debug::Log("BACK TO MENU");
    flow->ChangeState(GameStateEnum::MENU);
}

}  // namespace game
