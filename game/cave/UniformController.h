// The uniform capsules' scene on its image target: the capsule showcase runs only while the
// target is in view, and its sounds stop when the target is lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"
#include "game/cave/UniformAnimationController.h"
#include "game/common/SoundController.h"

namespace game {

class UniformController : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set: the scene's sound group and its capsule showcase.
    engine::Ref<game::SoundController> SoundController;
    engine::Ref<UniformAnimationController> Showcase;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"SoundController", SoundController}, {"Showcase", Showcase}};
    }

    // Found: a log line, and the showcase runs on. Lost: the showcase holds still and all
    // sounds stop.
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    void Start() override;

private:
    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
};

}  // namespace game
