#include "game/cave/RavokController.h"

#include "game/cave/TrackableEventHandler.h"
#include "game/common/SoundPlayer.h"

namespace game {

void RavokController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void RavokController::OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                              engine::TrackableBehaviour::Status newStatus) {
    engine::Animator* animator = AnimatorController.Get();
    if (!animator || !IsSightingChange(previousStatus, newStatus)) return;
    // Found and lost within one frame: the last report decides, so its trigger alone waits.
    if (IsTrackingFound(newStatus)) {
        animator->ResetTrigger("StopRavok");
        animator->SetTrigger("StartRavok");
        return;
    }
    animator->ResetTrigger("StartRavok");
    animator->SetTrigger("StopRavok");
    // Stopped by name whether or not they play: the content starts them from the animation.
    if (auto* sounds = animator->GetComponent<SoundPlayer>()) {
        sounds->StopSound("ImpactSound");
        sounds->StopSound("RavokNarrationSound");
        sounds->StopSound("GrappleSound");
    }
}

}  // namespace game
