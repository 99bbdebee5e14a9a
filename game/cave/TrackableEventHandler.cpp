/*
 * Sorts the kit's tracking statuses into found and lost and switches a hint object to match. The
 * free functions hold the rule and the registration that the other cave controllers share. The
 * handler itself does not filter with IsSightingChange, so a repeated status is logged and sets
 * the hint again.
 */
#include "game/cave/TrackableEventHandler.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

using Status = engine::TrackableBehaviour::Status;

bool IsTrackingFound(Status status) {
    return status == Status::DETECTED || status == Status::TRACKED ||
           status == Status::EXTENDED_TRACKED;
}

// Compares sides, not statuses: TRACKED to EXTENDED_TRACKED is true against true, so no change;
// NO_POSE to DETECTED is false against true, so a change.
bool IsSightingChange(Status previousStatus, Status newStatus) {
    return IsTrackingFound(previousStatus) != IsTrackingFound(newStatus);
}

engine::TrackableBehaviour* RegisterWithTrackable(engine::Component& controller,
                                                  engine::ITrackableEventHandler& handler) {
    auto* trackable = controller.GetComponent<engine::TrackableBehaviour>();
    if (trackable) trackable->RegisterTrackableEventHandler(handler);
    return trackable;
}

void TrackableEventHandler::Start() { mTrackableBehaviour = RegisterWithTrackable(*this, *this); }

// The trackable was given a reference to this handler, so it has to be taken back before the
// handler goes. Get() covers the case that the trackable went first.
void TrackableEventHandler::OnDestroy() {
    if (engine::TrackableBehaviour* trackable = mTrackableBehaviour.Get())
        trackable->UnregisterTrackableEventHandler(*this);
}

void TrackableEventHandler::OnTrackableStateChanged(Status previousStatus, Status newStatus) {
    m_PreviousStatus = previousStatus;
    m_NewStatus = newStatus;
    if (engine::TrackableBehaviour* trackable = mTrackableBehaviour.Get())
        engine::Debug::Log("Trackable " + trackable->TrackableName + " " +
                           engine::StatusName(trackable->CurrentStatus()) + " -- " +
                           engine::StatusInfoName(trackable->CurrentStatusInfo()));
    if (IsTrackingFound(newStatus))
        OnTrackingFound();
    else
        OnTrackingLost();
}

void TrackableEventHandler::OnTrackingFound() {
    if (!mTrackableBehaviour) return;
    if (engine::GameObject* tutorial = Tutorial.Get()) tutorial->SetActive(false);
}

void TrackableEventHandler::OnTrackingLost() {
    if (!mTrackableBehaviour) return;
    if (engine::GameObject* tutorial = Tutorial.Get()) tutorial->SetActive(true);
}

}  // namespace game
