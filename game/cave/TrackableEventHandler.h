// The hint of an image target: a tutorial object shown while the target is out of view and
// hidden while the camera sees it. It also logs every status the AR kit reports for it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/TrackableBehaviour.h"

namespace game {

// The rule every cave reaction follows: a target counts as found when the kit detects,
// tracks or extended-tracks it; no pose and limited count as lost.
bool IsTrackingFound(engine::TrackableBehaviour::Status status);
// Whether a report moves the target between lost and found: phones flicker between tracked and
// extended tracked (or no pose and limited) all the time, and that is no new sighting.
bool IsSightingChange(engine::TrackableBehaviour::Status previousStatus,
                      engine::TrackableBehaviour::Status newStatus);

// The registration every target controller makes on its first frame: with the trackable on
// its own object, when there is one. Returns that trackable, or nullptr.
engine::TrackableBehaviour* RegisterWithTrackable(engine::Component& controller,
                                                  engine::ITrackableEventHandler& handler);

class TrackableEventHandler : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    // Editor-set: the hint shown while the target is lost.
    engine::Ref<engine::GameObject> Tutorial;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Tutorial", Tutorial}};
    }

    // Remembers the two statuses, logs "Trackable <name> <status> -- <detail>" and shows or
    // hides the hint.
    void OnTrackableStateChanged(engine::TrackableBehaviour::Status previousStatus,
                                 engine::TrackableBehaviour::Status newStatus) override;
    // Registers with the trackable on the same object; without one the handler never reacts.
    void Start() override;
    // Unregisters from its trackable while that still exists.
    void OnDestroy() override;

protected:
    virtual void OnTrackingFound();
    virtual void OnTrackingLost();

    engine::Ref<engine::TrackableBehaviour> mTrackableBehaviour;
    engine::TrackableBehaviour::Status m_PreviousStatus =
        engine::TrackableBehaviour::Status::NO_POSE;
    engine::TrackableBehaviour::Status m_NewStatus = engine::TrackableBehaviour::Status::NO_POSE;
};

}  // namespace game
