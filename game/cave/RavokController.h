// The hero's scene on its image target: the hero's animation starts when the target is found
// and stops, with the hero's voice and action sounds, when it is lost.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"

namespace game {

class RavokController : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set: the hero scene's animator; a SoundPlayer sits on the same object.
    engine::Ref<engine::Animator> AnimatorController;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"AnimatorController", AnimatorController}};
    }

    // Found: trigger "StartRavok". Lost: trigger "StopRavok", then stop "ImpactSound",
    // "RavokNarrationSound" and "GrappleSound".
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    void Start() override;

private:
    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
};

}  // namespace game
