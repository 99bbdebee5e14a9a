/*
 * Passes each sighting or loss of the image target on to the capsule showcase. A loss also
 * silences the sound group, and a new sighting does not start those sounds again from here.
 */
#include "game/cave/UniformController.h"

#include "engine/core/Log.h"
#include "game/cave/TrackableEventHandler.h"

namespace game {

void UniformController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void UniformController::OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                                engine::TrackableBehaviour::Status newStatus) {
    if (!IsSightingChange(previousStatus, newStatus)) return;
    bool found = IsTrackingFound(newStatus);
    // Runs for found and lost alike, ahead of the early return.
    if (UniformAnimationController* showcase = Showcase.Get()) showcase->SetInView(found);
    if (found) {
        engine::Debug::Log("OnTrackableStateChanged");
        return;
    }
    if (game::SoundController* sounds = SoundController.Get()) sounds->StopAllSounds();
}

}  // namespace game
