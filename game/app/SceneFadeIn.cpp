/*
 * Starts the controller's fade-in as a task of this component.
 */
#include "game/app/SceneFadeIn.h"

#include "game/app/GameController.h"

namespace game {

void SceneFadeIn::Start() {
    if (GameController* controller = GameController::Instance.Get())
        StartTask(controller->FadeIn());
}

}  // namespace game
