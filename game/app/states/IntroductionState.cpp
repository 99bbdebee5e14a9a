/*
 * Waits out the splash with the arms hidden, then reads two stored settings to pick the next
 * state, with the menu as the fallback.
 */
#include "game/app/states/IntroductionState.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/capture/CharacterArmsController.h"

namespace game {

void HideAllArms() {
    if (CharacterArmsController* arms = CharacterArmsController::Instance.Get())
        arms->HideAll();
    else
        engine::Debug::LogError("[States] There is no arms controller below the game controller.");
}

engine::Task IntroductionState::Enter(GameStateEnum) {
    HideAllArms();
    co_await engine::WaitSeconds{SPLASH_SECONDS};
    GameStateEnum next = GameStateEnum::MENU;
    // Registration is tested first, so a player with neither value stored goes to REGISTER and not
    // to CHARACTER. Any non-empty value passes, "Wait" as well as "Ok".
    if (engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER).empty())
        next = GameStateEnum::REGISTER;
    else if (engine::Settings().GetString(CharacterState::CHOOSEN_CHARACTER).empty())
        next = GameStateEnum::CHARACTER;
    GameController::Instance->ChangeState(next);
}

engine::Task IntroductionState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
