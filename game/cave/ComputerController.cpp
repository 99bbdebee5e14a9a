/*
 * Turns the tracking reports of one image target into sound and into a flag that gates the bats.
 * Only a change between lost and found touches the sounds and isShowing, and Update polls the bats
 * while that flag is set.
 */
#include "game/cave/ComputerController.h"

#include "game/cave/TrackableEventHandler.h"

namespace game {

void ComputerController::Start() {
    // Cleared before registering, so a report that came in during the registration would not be
    // overwritten.
    isShowing = false;
    mTrackableBehaviour = RegisterWithTrackable(*this, *this);
}

void ComputerController::OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                                 engine::TrackableBehaviour::Status newStatus) {
    if (!IsSightingChange(previousStatus, newStatus)) return;
    game::SoundController* sounds = SoundController.Get();
    if (IsTrackingFound(newStatus)) {
        if (sounds) sounds->StartAllSounds();
        isShowing = true;
    } else {
        if (sounds) sounds->StopAllSounds();
        // The bats' sound sits with the bats, outside the computer's sound group.
        if (game::ParticleComputerController* bats = ParticleComputerController.Get())
            bats->StopSound();
        isShowing = false;
    }
}

void ComputerController::Update() {
    if (!isShowing) return;
    if (game::ParticleComputerController* bats = ParticleComputerController.Get())
        bats->VerifyParticles();
}

}  // namespace game
