#include "game/cave/GarageController.h"

#include "engine/core/Log.h"
#include "game/cave/TrackableEventHandler.h"

namespace game {

void GarageController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void GarageController::OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                               engine::TrackableBehaviour::Status newStatus) {
    if (!IsSightingChange(previousStatus, newStatus)) return;
    engine::Animator* garage = GarageAnimator.Get();
    engine::Animator* vehicle = DrevikAnimator.Get();
    if (IsTrackingFound(newStatus)) {
        engine::Debug::Log("OnTrackableStateChanged");
        if (garage) garage->SetTrigger("StartPlatform");
        if (vehicle) vehicle->SetTrigger("StartCar");
        if (garage) garage->SetSpeed(1);
        if (vehicle) vehicle->SetSpeed(1);
        return;
    }
    // A start found within this same frame is taken back: the frozen scene would otherwise
    // still step into its start and sound its machinery out of view.
    if (garage) {
        garage->ResetTrigger("StartPlatform");
        garage->SetSpeed(0);
    }
    if (vehicle) {
        vehicle->ResetTrigger("StartCar");
        vehicle->SetSpeed(0);
    }
    if (game::SoundController* sounds = SoundController.Get()) sounds->StopAllSounds();
    if (game::ParticleGarageController* particles = ParticleGarageController.Get())
        particles->StopAllParticles();
}

}  // namespace game
