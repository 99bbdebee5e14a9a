/*
 * Polls the AR camera's access every frame and matches the panel to it, so TryAgain only passes on
 * the request and leaves the panel to a later Update.
 */
#include "game/cave/CameraAccessNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace game {

namespace {

engine::ArCameraDevice* Lens() {
    engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    return kit ? kit->CameraDevice() : nullptr;
}

}  // namespace

void CameraAccessNotice::Update() {
    using Access = engine::ArCameraDevice::Access;
    const engine::ArCameraDevice* lens = Lens();
    // Without a kit or camera device the access counts as SIMULATED, which keeps the panel hidden.
    const Access access = lens ? lens->CameraAccess() : Access::SIMULATED;
    const bool show = access == Access::REFUSED || access == Access::MISSING;
    if (Message && show) Message->SetText(access == Access::REFUSED ? RefusedText : MissingText);
    if (Panel && Panel->ActiveSelf() != show) Panel->SetActive(show);
}

void CameraAccessNotice::TryAgain() {
    engine::Debug::Log("[Cave] Camera asked for again");
    if (engine::ArCameraDevice* lens = Lens()) lens->RequestRetry();
}

}  // namespace game
