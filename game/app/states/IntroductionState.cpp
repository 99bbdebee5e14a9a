/*
 * After the splash time the entry picks the first screen from what is stored: registration, hero
 * choice or menu.
 */
#include "game/app/states/IntroductionState.h"

#include "engine/core/Log.h"
#include "game/app/GameController.h"
#include "game/capture/CharacterArmsController.h"
#include "game/common/StoredKeys.h"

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
    // Registration is tested first, so a player with neither a registration nor a hero goes to
    // REGISTER; one who lacks only the hero goes to CHARACTER.
    if (StoredKeys::ALREADY_MADE_REGISTER.Read() == Registration::NONE)
        next = GameStateEnum::REGISTER;
    else if (StoredKeys::CHOOSEN_CHARACTER.Read().empty())
        next = GameStateEnum::CHARACTER;
    GameController::Instance->ChangeState(next);
}

engine::Task IntroductionState::Exit(GameStateEnum) { co_await engine::NextFrame{}; }

}  // namespace game
