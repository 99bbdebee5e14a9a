// An image target of the AR kit on a scene object: its name in the dataset, the status the kit
// reports for it (with a detail) and the handlers told of every status change. As the phone's
// kit does, it shows the sprite and mesh renderers below it only while the target is found
// (DETECTED, TRACKED, EXTENDED_TRACKED): it switches the renderers, never the objects, so their
// components keep running. The kit's tracker places the object on its picture while it finds
// the target in the camera's frames; without frames the shell or a test reports the statuses
// the phone's tracker would (ReportStatus), and the object stays where the scene put it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class ITrackableEventHandler;

class TrackableBehaviour : public Behaviour {
public:
    // How well the kit sees the target.
    enum class Status { NO_POSE = 0, LIMITED = 1, DETECTED = 2, TRACKED = 3, EXTENDED_TRACKED = 4 };
    // Why the status is what it is.
    enum class StatusInfo {
        NORMAL,
        UNKNOWN,
        INITIALIZING,
        EXCESSIVE_MOTION,
        INSUFFICIENT_FEATURES,
        INSUFFICIENT_LIGHT,
        RELOCALIZING
    };

    // The target's name in the dataset (editor-set).
    std::string TrackableName;
    // How wide the printed picture is in the units of the scene built on the target
    // (editor-set): the tracker shows the scene, as built, that much wider than the print.
    float SceneWidth = 1.0f;

    // NO_POSE with detail UNKNOWN until the first report.
    Status CurrentStatus() const { return status; }
    StatusInfo CurrentStatusInfo() const { return statusInfo; }

    // Adds a handler; adding one twice keeps one registration.
    void RegisterTrackableEventHandler(ITrackableEventHandler& handler);
    // Removes a handler; unknown handlers are ignored.
    void UnregisterTrackableEventHandler(ITrackableEventHandler& handler);

    // Simulation of the tracker: sets the status and detail; when the status differs from the
    // current one, the renderers below are switched on or off for it, then every live handler
    // registered before this call hears OnTrackableStateChanged(previous, status), oldest first.
    // Refused with an error line and false while no ArCamera runs (the tracker sees nothing then).
    bool ReportStatus(Status newStatus, StatusInfo info = StatusInfo::NORMAL);

    // The first trackable with that name in the loaded scenes (inactive objects included), or
    // nullptr.
    static TrackableBehaviour* Find(std::string_view name);

    // Logs an error when the kit's dataset does not hold TrackableName; hides the renderers
    // below while the target is not found.
    void Start() override;

private:
    friend class ArKit;
    struct HandlerEntry {
        ITrackableEventHandler* Handler;
        Ref<Object> Life;  // set when the handler is an engine object
        bool HasLife;
    };
    // Logs once that the name is not in the dataset, when a dataset is loaded.
    void CheckAgainstDataset();
    static bool Alive(const HandlerEntry& entry);
    // Switches every sprite and mesh renderer below (inactive objects included) on or off.
    void ShowRenderers(bool show);

    std::vector<HandlerEntry> handlers;
    Status status = Status::NO_POSE;
    StatusInfo statusInfo = StatusInfo::UNKNOWN;
    bool datasetChecked = false;
};

// Told by a trackable when its status changes. A handler that is a component is held by
// handle: once destroyed it is skipped.
class ITrackableEventHandler {
public:
    virtual ~ITrackableEventHandler() = default;
    virtual void OnTrackableStateChanged(TrackableBehaviour::Status previousStatus,
                                         TrackableBehaviour::Status newStatus) = 0;
};

// The kit's names of statuses and details, as log lines write them ("EXTENDED_TRACKED").
const char* StatusName(TrackableBehaviour::Status status);
const char* StatusInfoName(TrackableBehaviour::StatusInfo info);
// The status with that name, or nothing.
std::optional<TrackableBehaviour::Status> ParseStatus(std::string_view name);

}  // namespace engine
