#include "game/cave/GarageController.h"

#include "engine/core/Log.h"
#include "game/cave/TrackableEventHandler.h"

namespace game {

void GarageController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void GarageController::OnTrackableStateChanged(engine::TrackableBehaviour::Status,
                                               engine::TrackableBehaviour::Status newStatus) {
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
    if (garage) garage->SetSpeed(0);
    if (vehicle) vehicle->SetSpeed(0);
    if (game::SoundController* sounds = SoundController.Get()) sounds->StopAllSounds();
    if (game::ParticleGarageController* particles = ParticleGarageController.Get())
        particles->StopAllParticles();
}

}  // namespace game
