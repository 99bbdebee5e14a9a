#include "game/cave/RavokController.h"

#include "game/app/SoundPlayer.h"
#include "game/cave/TrackableEventHandler.h"

namespace game {

void RavokController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void RavokController::OnTrackableStateChanged(engine::TrackableBehaviour::Status,
                                              engine::TrackableBehaviour::Status newStatus) {
    engine::Animator* animator = AnimatorController.Get();
    if (!animator) return;
    if (IsTrackingFound(newStatus)) {
        animator->SetTrigger("StartRavok");
        return;
    }
    animator->SetTrigger("StopRavok");
    // Stopped by name whether or not they play: the content starts them from the animation.
    if (auto* sounds = animator->GetComponent<SoundPlayer>()) {
        sounds->StopSound("ImpactSound");
        sounds->StopSound("RavokNarrationSound");
        sounds->StopSound("GrappleSound");
    }
}

}  // namespace game
