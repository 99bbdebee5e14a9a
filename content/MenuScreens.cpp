#include "content/MenuScreens.h"

#include "content/SafetyWarning.h"
#include "content/UiBuild.h"
#include "game/app/GameController.h"

namespace game {

void BuildSafetyWarningScreen(const Screen& screen) {
    BuildSafetyWarningPanel(screen.Panel, [] {
        if (GameController* controller = GameController::Instance.Get())
            controller->ChangeState(GameStateEnum::MENU);
    });
}

}  // namespace game
