/*
 * Polls the shared villain list every frame and puts up the walk hint by itself, while the
 * villain-found pop-up waits for a caller; both go through the current MessageManager and do
 * nothing without one.
 */
#include "game/hunt/HuntTutorial.h"

#include "engine/core/Time.h"
#include "game/common/GameFlow.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/hunt/HuntScene.h"

namespace game {

void HuntTutorial::Start() {
    timeEntered = engine::Time::GameTime();
    alreadyShowedNoVillanMessage = false;
}

void HuntTutorial::Update() {
    // Villains left from an earlier visit count too, since the list outlives the scene.
    if (!HuntScene::ElementsToHunt().empty() || alreadyShowedNoVillanMessage) return;
    // Returning before the flag is set means a transition only delays the hint.
    if (GameFlow::InTransition()) return;
    // At exactly 3 seconds it still waits; at 3.1 it passes.
    if (engine::Time::GameTime() - timeEntered <= MIN_TIME_TO_SHOW_NO_VILLAN) return;
    ShowMessageNoVillanFound();
    alreadyShowedNoVillanMessage = true;
}

void HuntTutorial::ShowMessageVillanFound(const std::shared_ptr<engine::Sprite>& villanImage) {
    // The walk hint may be up on the same panel; the new villain's word waits for it to go.
    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageSuccessInTurn(villanImage, PlayerTexts::VILLAIN_FOUND.Title,
                                           PlayerTexts::VILLAIN_FOUND.Body, VILLAN_FOUND_SECONDS,
                                           0);
}

void HuntTutorial::ShowMessageNoVillanFound() {
    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageSuccess(WalkImage, PlayerTexts::KEEP_WALKING.Title,
                                     PlayerTexts::KEEP_WALKING.Body, NO_VILLAN_SECONDS, 0);
}

}  // namespace game
