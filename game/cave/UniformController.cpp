#include "game/cave/UniformController.h"

#include "engine/core/Log.h"
#include "game/cave/TrackableEventHandler.h"

namespace game {

void UniformController::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

void UniformController::OnTrackableStateChanged(engine::TrackableBehaviour::Status,
                                                engine::TrackableBehaviour::Status newStatus) {
    if (IsTrackingFound(newStatus)) {
        engine::Debug::Log("OnTrackableStateChanged");
        return;
    }
    if (game::SoundController* sounds = SoundController.Get()) sounds->StopAllSounds();
}

}  // namespace game
