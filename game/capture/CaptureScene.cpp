/*
 * Stages the capture arena and takes it down again. StartRoutine shows the villain's cage and the
 * hero's arms, then fades in; BackTask and ChangeScene fade out, hide both and move on to the hunt
 * or the other arena. The leaving flag ties these paths together: CanLeave uses it to refuse a
 * second departure, and ShootingController reads it through LeavingArena to disregard late shots
 * and a clock that runs out. The charactersShown flag tells OnDestroy whether hiding is still
 * owed.
 */
#include "game/capture/CaptureScene.h"

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/ArCamera.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/capture/ShootingController.h"
#include "game/common/GameFlow.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/common/SafetyWarningController.h"
#include "game/common/SceneNames.h"
#include "game/common/StoredKeys.h"

namespace game {

namespace {

std::string VillainId() { return StoredKeys::CURRENT_CHARACTER_TO_SAVE.Read(); }

std::string HeroId() { return StoredKeys::CHOOSEN_CHARACTER.Read(); }

// Both IDs are read from the stored keys on each call, so this also works when no arena scene is
// live. A controller that is gone is skipped.
void HideCharacters() {
    if (CharacterArrestedController* arrested = CharacterArrestedController::Instance.Get())
        arrested->ShowOrHideByID(VillainId(), false);
    if (CharacterArmsController* arms = CharacterArmsController::Instance.Get())
        arms->ShowOrHideByID(HeroId(), false, false);
}

}  // namespace

bool CaptureScene::InAR() {
    CaptureScene* scene = Instance.Get();
    return scene && scene->IsAR;
}

bool CaptureScene::LeavingArena() {
    CaptureScene* scene = Instance.Get();
    return scene && scene->leaving;
}

void CaptureScene::UnloadArenaCharacters() {
    if (CaptureScene* scene = Instance.Get())
        scene->UnloadCharacters();
    else
        HideCharacters();
}

void CaptureScene::UnloadCharacters() {
    HideCharacters();
    // Keeps OnDestroy from hiding the characters a second time.
    charactersShown = false;
}

void CaptureScene::Start() { StartTask(StartRoutine()); }

engine::Task CaptureScene::StartRoutine() {
    isAllowedGyroscope = engine::Device().SupportsGyroscope;
    if (auto* arCamera = engine::FindObjectOfType<engine::ArCamera>(true))
        arCamera->SetEnabled(IsAR);

    std::string villain = VillainId();
    if (CharacterArrestedController* arrested = CharacterArrestedController::Instance.Get()) {
        CurrentArrestedCharacter = arrested->ShowOrHideByID(villain, true);
        CurrentCharacterScreenItem = arrested->GetCharacterScreenItem(villain);
    }
    // A fresh idle pose at once.
    if (ShootingController* match = ShootingController::Instance.Get())
        if (CharacterAnimator* animator = match->CharacterAnimator()) animator->RestartValues();
    if (CurrentArrestedCharacter)
        CurrentArrestedCharacterAnimator =
            CurrentArrestedCharacter->GetComponentInChildren<engine::Animator>();
    if (CharacterArmsController* arms = CharacterArmsController::Instance.Get())
        arms->ShowOrHideByID(HeroId(), true, IsAR);
    // Set before the wait for the fade, so an arena destroyed during it still puts its characters
    // back.
    charactersShown = true;

    if (GameFlow* flow = GameFlow::Live()) co_await flow->FadeIn();
    // The hint's five seconds start once the fade is done. The reference is tested again after the
    // wait because the hint may have gone meanwhile.
    if (TutorialAR) {
        co_await engine::WaitSeconds{TUTORIAL_AR_SECONDS};
        if (engine::GameObject* hint = TutorialAR.Get()) engine::Destroy(*hint);
    }
}

void CaptureScene::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) BackButtonClick();
}

void CaptureScene::OnDestroy() {
    // The arms ride on this arena's camera: hidden, they return to the persistent tree instead
    // of going with the camera.
    if (charactersShown) UnloadCharacters();
}

bool CaptureScene::CanLeave() const {
    ShootingController* match = ShootingController::Instance.Get();
    return !leaving && !(match && match->IsGameOver());
}

void CaptureScene::ShotButtonClick() {
    if (ShootingController* match = ShootingController::Instance.Get()) match->Shoot();
}

void CaptureScene::BackButtonClick() {
    if (!CanLeave()) return;
    leaving = true;
    StartTask(BackTask());
}

engine::Task CaptureScene::BackTask() {
    if (GameFlow* flow = GameFlow::Live()) co_await flow->FadeOut();
    // Clears the counts but not the clock, which ShootingController::RestartCounter refills for
    // the next match.
    ShootingController::ClearStaticItems();
    UnloadCharacters();
    GameFlow::Request(GameStateEnum::HUNT);
}

void CaptureScene::RAButtonClick() {
    if (!isAllowedGyroscope) {
        if (MessageManager* messages = MessageManager::Instance.Get())
            messages->ShowMessageError(PlayerTexts::NO_AR_ARENA.Title,
                                       PlayerTexts::NO_AR_ARENA.Body, NO_AR_SECONDS, 0);
        return;
    }
    // From AR the switch starts at once; from 3D the safety warning is shown first and no scene is
    // loaded here.
    if (IsAR) {
        StartTask(ChangeScene());
        return;
    }
    if (auto* warning = engine::FindObjectOfType<SafetyWarningController>())
        warning->ShowOnCapture();
}

engine::Task CaptureScene::ChangeScene() {
    // Checked here because RAButtonClick starts this task without asking CanLeave.
    if (!CanLeave()) co_return;
    leaving = true;
    engine::Ref<CaptureScene> self(this);
    // Chosen before the fade, because this object may be destroyed while the task waits; self is
    // tested afterwards for the same reason.
    const char* target = IsAR ? SceneNames::CAPTURE : SceneNames::CAPTURE_AR;
    if (GameFlow* flow = GameFlow::Live()) co_await flow->FadeOut();
    if (self) self->UnloadCharacters();
    co_await engine::SceneManager::LoadSceneAsync(target);
}

}  // namespace game
