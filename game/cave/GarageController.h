// The garage's scene on its image target: the platform and the vehicle start their animation
// when the target is found and freeze where they are when it is lost, which also silences the
// garage and puts out its smoke and fire.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"
#include "game/cave/ParticleGarageController.h"
#include "game/common/SoundController.h"

namespace game {

class GarageController : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set.
    engine::Ref<game::SoundController> SoundController;
    engine::Ref<engine::Animator> GarageAnimator;  // the garage platform
    engine::Ref<engine::Animator> DrevikAnimator;  // the vehicle
    engine::Ref<game::ParticleGarageController> ParticleGarageController;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"SoundController", SoundController},
                {"GarageAnimator", GarageAnimator},
                {"DrevikAnimator", DrevikAnimator},
                {"ParticleGarageController", ParticleGarageController}};
    }

    // Found: triggers "StartPlatform" and "StartCar", both animators at speed 1. Lost: both at
    // speed 0, sounds stopped, particles stopped (neither is restarted on the next sighting).
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    void Start() override;

private:
    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
};

}  // namespace game
