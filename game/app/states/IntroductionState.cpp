#include "game/app/states/IntroductionState.h"

#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"

namespace game {

engine::Task IntroductionState::Enter(GameStateEnum) {
    co_await engine::WaitSeconds{SPLASH_SECONDS};
    GameStateEnum next = GameStateEnum::MENU;
    if (engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER).empty())
        next = GameStateEnum::REGISTER;
    else if (engine::Settings().GetString(CharacterState::CHOOSEN_CHARACTER).empty())
        next = GameStateEnum::CHARACTER;
    GameController::Instance->ChangeState(next);
}

engine::Task IntroductionState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
