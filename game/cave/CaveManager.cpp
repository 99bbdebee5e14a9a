#include "game/cave/CaveManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ArKit.h"
#include "game/common/GameFlow.h"

namespace game {

namespace {

void SetFocus(engine::ArCameraDevice::FocusMode mode) {
    if (engine::ArCameraDevice* device = engine::Ar().CameraDevice()) device->SetFocusMode(mode);
}

}  // namespace

void CaveManager::Start() {
    if (GameFlow* flow = GameFlow::Live()) StartTask(flow->FadeIn());
    engine::Ar().RegisterStartedCallback(*this, [this] { OnTrackerStarted(); });
}

void CaveManager::OnTrackerStarted() {
    SetFocus(engine::ArCameraDevice::FocusMode::CONTINUOUSAUTO);
}

void CaveManager::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) {
        // The state machine answers the back key in the cave too; once it has asked for the
        // menu in this frame, a second request would only enter the menu twice.
        if (!GameFlow::InTransition()) Back();
    }
    if (engine::Input::TouchCount() == 1 &&
        engine::Input::GetTouch(0).Phase == engine::TouchPhase::BEGAN)
        SetFocus(engine::ArCameraDevice::FocusMode::TRIGGERAUTO);
}

void CaveManager::Back() {
    engine::Debug::Log("Back to menu");
    GameFlow::Request(GameStateEnum::MENU);
}

}  // namespace game
