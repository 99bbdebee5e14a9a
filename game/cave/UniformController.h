// The uniform capsules' scene on its image target: its sounds stop when the target is lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"
#include "game/app/SoundController.h"

namespace game {

class UniformController : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set: the scene's sound group.
    engine::Ref<game::SoundController> SoundController;

    // Found: a log line only. Lost: stops all sounds.
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    void Start() override;

private:
    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
};

}  // namespace game
