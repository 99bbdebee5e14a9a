// The computer's scene on its image target: its sounds play while the target is in view, and
// bats fly out now and then (ParticleComputerController) for as long as it stays in view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"
#include "game/cave/ParticleComputerController.h"
#include "game/common/SoundController.h"

namespace game {

class ComputerController : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set.
    engine::Ref<game::SoundController> SoundController;  // the computer scene's sound group
    engine::Ref<game::ParticleComputerController> ParticleComputerController;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"SoundController", SoundController},
                {"ParticleComputerController", ParticleComputerController}};
    }

    // Found: starts all sounds and shows; lost: stops them and hides.
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    void Start() override;
    // While shown, lets the bats decide whether to fly.
    void Update() override;

    // True while the target is found.
    bool IsShowing() const { return isShowing; }

private:
    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
    bool isShowing = false;
};

}  // namespace game
