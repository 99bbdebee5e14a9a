#include "game/cave/ComputerController.h"

#include "game/cave/TrackableEventHandler.h"

namespace game {

void ComputerController::Start() {
    isShowing = false;
    mTrackableBehaviour = RegisterWithTrackable(*this, *this);
}

void ComputerController::OnTrackableStateChanged(engine::TrackableBehaviour::Status,
                                                 engine::TrackableBehaviour::Status newStatus) {
    game::SoundController* sounds = SoundController.Get();
    if (IsTrackingFound(newStatus)) {
        if (sounds) sounds->StartAllSounds();
        isShowing = true;
    } else {
        if (sounds) sounds->StopAllSounds();
        isShowing = false;
    }
}

void ComputerController::Update() {
    if (!isShowing) return;
    if (game::ParticleComputerController* bats = ParticleComputerController.Get())
        bats->VerifyParticles();
}

}  // namespace game
