/*
 * Passes a target's tracking status on to registered handlers and shows or hides the sprites and
 * meshes beneath it. ReportStatus drives this: it stores the status, switches the renderers when
 * the target is found or lost, then notifies the handlers, which therefore see the renderers
 * already switched. Handlers that are engine objects are watched for destruction, skipped once
 * dead and dropped at the next registration.
 */
#include "engine/platform/TrackableBehaviour.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ArKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// The order must follow the numeric values of Status: StatusName indexes this table and
// ParseStatus casts an index back.
constexpr const char* STATUS_NAMES[] = {"NO_POSE", "LIMITED", "DETECTED", "TRACKED",
                                        "EXTENDED_TRACKED"};

bool IsFound(TrackableBehaviour::Status status) {
    using S = TrackableBehaviour::Status;
    return status == S::DETECTED || status == S::TRACKED || status == S::EXTENDED_TRACKED;
}

}  // namespace

void TrackableBehaviour::RegisterTrackableEventHandler(ITrackableEventHandler& handler) {
    // Dead entries go first; otherwise a new handler created at a dead one's address would be
    // taken for a duplicate and not added.
    std::erase_if(handlers, [](const HandlerEntry& e) { return !Alive(e); });
    for (auto& entry : handlers)
        if (entry.Handler == &handler) return;
    // A handler that is not an Object gives null here and has no life to watch. It counts as alive
    // until unregistered, so it must unregister before it is destroyed.
    auto* object = dynamic_cast<Object*>(&handler);
    handlers.push_back(HandlerEntry{&handler, Ref<Object>(object), object != nullptr});
}

void TrackableBehaviour::UnregisterTrackableEventHandler(ITrackableEventHandler& handler) {
    std::erase_if(handlers, [&](const HandlerEntry& e) { return e.Handler == &handler; });
}

bool TrackableBehaviour::Alive(const HandlerEntry& entry) {
    if (!entry.HasLife) return true;
    Object* object = entry.Life.Get();
    if (!object) return false;
    // A component can be marked destroyed while its reference still resolves, so that is checked
    // separately.
    auto* component = dynamic_cast<Component*>(object);
    return !component || !component->IsDestroyed();
}

bool TrackableBehaviour::ReportStatus(Status newStatus, StatusInfo info) {
    if (!Ar().IsStarted()) {
        Debug::LogError("[AR] Status " + std::string(StatusName(newStatus)) + " of " +
                        TrackableName + " ignored: no AR camera is running");
        return false;
    }
    Status previous = status;
    status = newStatus;
    // Stored before the comparison below, so a change of the info alone is kept but notifies
    // nobody.
    statusInfo = info;
    if (previous == newStatus) return true;
    // NO_POSE to DETECTED shows the renderers and TRACKED to LIMITED hides them, while DETECTED to
    // TRACKED leaves them as they are, including any change made elsewhere.
    if (IsFound(previous) != IsFound(newStatus)) ShowRenderers(IsFound(newStatus));
    // Handlers may register or remove others: walk a snapshot and skip what left.
    std::vector<HandlerEntry> snapshot = handlers;
    for (const HandlerEntry& entry : snapshot) {
        // Compares addresses only, so an entry removed by an earlier handler is never called
        // through. Handlers added during the loop first hear of the next change.
        bool stillRegistered =
            std::any_of(handlers.begin(), handlers.end(),
                        [&](const HandlerEntry& e) { return e.Handler == entry.Handler; });
        if (stillRegistered && Alive(entry))
            entry.Handler->OnTrackableStateChanged(previous, newStatus);
    }
    return true;
}

TrackableBehaviour* TrackableBehaviour::Find(std::string_view name) {
    TrackableBehaviour* found = nullptr;
    Engine::Current().ForEachObject(true, [&](GameObject& go) {
        for (TrackableBehaviour* t : go.GetComponents<TrackableBehaviour>())
            if (!t->IsDestroyed() && t->TrackableName == name) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

void TrackableBehaviour::Start() {
    if (Ar().IsInitialized()) CheckAgainstDataset();
    // A status reported before Start may already have found the target; its renderers then stay
    // visible.
    if (!IsFound(status)) ShowRenderers(false);
}

void TrackableBehaviour::ShowRenderers(bool show) {
    for (SpriteRenderer* renderer : GetComponentsInChildren<SpriteRenderer>(true))
        renderer->SetEnabled(show);
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true))
        renderer->SetEnabled(show);
}

void TrackableBehaviour::CheckAgainstDataset() {
    if (datasetChecked || !Ar().HasDataset()) return;
    // Set only once a dataset is present, so a check that came too early can be repeated, while an
    // unknown name is logged at most once.
    datasetChecked = true;
    if (!Ar().IsKnownTarget(TrackableName))
        Debug::LogError("[AR] Trackable " + TrackableName + " on " + Owner().Name +
                        " is not in the dataset");
}

const char* StatusName(TrackableBehaviour::Status status) {
    auto index = static_cast<size_t>(status);
    // A value beyond the table gives "?" instead of reading past its end.
    return index < std::size(STATUS_NAMES) ? STATUS_NAMES[index] : "?";
}

const char* StatusInfoName(TrackableBehaviour::StatusInfo info) {
    using I = TrackableBehaviour::StatusInfo;
    switch (info) {
        case I::NORMAL:
            return "NORMAL";
        case I::UNKNOWN:
            return "UNKNOWN";
        case I::INITIALIZING:
            return "INITIALIZING";
        case I::EXCESSIVE_MOTION:
            return "EXCESSIVE_MOTION";
        case I::INSUFFICIENT_FEATURES:
            return "INSUFFICIENT_FEATURES";
        case I::INSUFFICIENT_LIGHT:
            return "INSUFFICIENT_LIGHT";
        case I::RELOCALIZING:
            return "RELOCALIZING";
    }
    return "?";
}

std::optional<TrackableBehaviour::Status> ParseStatus(std::string_view name) {
    // The match is exact, including case; an unknown name gives nothing, not a default status.
    for (size_t i = 0; i < std::size(STATUS_NAMES); ++i)
        if (name == STATUS_NAMES[i]) return static_cast<TrackableBehaviour::Status>(i);
    return std::nullopt;
}

}  // namespace engine
