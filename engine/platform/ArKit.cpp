/*
 * Runs the AR kit's life cycle from a count of running cameras. The first start creates the camera
 * device, initialises the kit once (dataset, then trackable checks, then initialised callbacks)
 * and raises the started callbacks; when the count returns to zero the device is destroyed, while
 * dataset and registrations stay. Both callback lists share one id counter and one set of rules
 * for dropping dead entries. Loaded datasets accumulate and are handed on to the tracker.
 */
#include "engine/platform/ArKit.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Component.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/Gyroscope.h"
#include "engine/platform/ImageTargetTracking.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/storage/Folders.h"

namespace engine {

namespace {

// Each mode owns one bit of the unsupported mask: CONTINUOUSAUTO has value 2, so its bit is 1 << 2
// = 4. A mask of zero therefore means that every mode is offered.
unsigned Bit(ArCameraDevice::FocusMode mode) { return 1u << static_cast<unsigned>(mode); }

}  // namespace

bool ArCameraDevice::SetFocusMode(FocusMode newMode) {
    if (!IsFocusModeSupported(newMode)) {
        Debug::Log(std::string("[AR] Focus mode ") + FocusModeName(newMode) + " not supported");
        return false;
    }
    mode = newMode;
    Debug::Log(std::string("[AR] Focus mode ") + FocusModeName(newMode));
    return true;
}

void ArCameraDevice::SetFocusModeSupported(FocusMode m, bool supported) {
    if (supported)
        unsupported &= ~Bit(m);
    else
        unsupported |= Bit(m);
}

bool ArCameraDevice::IsFocusModeSupported(FocusMode m) const { return (unsupported & Bit(m)) == 0; }

const char* FocusModeName(ArCameraDevice::FocusMode mode) {
    using M = ArCameraDevice::FocusMode;
    switch (mode) {
        case M::NORMAL:
            return "NORMAL";
        case M::TRIGGERAUTO:
            return "TRIGGERAUTO";
        case M::CONTINUOUSAUTO:
            return "CONTINUOUSAUTO";
        case M::INFINITE:
            return "INFINITY";
        case M::MACRO:
            return "MACRO";
    }
    return "?";
}

ArKit::ArKit() : tracking(std::make_unique<ImageTargetTracking>(*this)) {}
// Defined here because the header only forward-declares ImageTargetTracking, and destroying the
// unique_ptr needs the complete type.
ArKit::~ArKit() = default;

int ArKit::RegisterInitializedCallback(const Component& owner, std::function<void()> callback) {
    // Add receives a copy, so the local callback is still valid for the immediate call below.
    int id = Add(initializedCallbacks, owner, callback);
    if (initialized) callback();
    return id;
}

int ArKit::RegisterStartedCallback(const Component& owner, std::function<void()> callback) {
    int id = Add(startedCallbacks, owner, callback);
    if (IsStarted()) callback();
    return id;
}

void ArKit::UnregisterCallback(int id) {
    // Entries are only marked here; the next Add or Raise on their list erases them. Ids are
    // unique across both lists, so searching both cannot end the wrong registration.
    for (auto* list : {&initializedCallbacks, &startedCallbacks})
        for (auto& r : *list)
            if (r.Id == id) r.Removed = true;
}

int ArKit::Add(std::vector<Registration>& list, const Component& owner,
               std::function<void()> callback) {
    std::erase_if(list, [](const Registration& r) { return !Alive(r); });
    list.push_back(Registration{nextId, Ref<const Component>(owner), std::move(callback)});
    return nextId++;
}

bool ArKit::Alive(const Registration& r) {
    const Component* owner = r.Owner.Get();
    return !r.Removed && owner && !owner->IsDestroyed();
}

// Ids are collected up front, so a registration added by a callback is not called in this round.
// One removed by an earlier callback, or whose owner was destroyed by it, is skipped by the second
// Alive check.
void ArKit::Raise(std::vector<Registration>& list) {
    std::erase_if(list, [](const Registration& r) { return !Alive(r); });
    std::vector<int> ids;
    for (auto& r : list) ids.push_back(r.Id);
    // A callback may register or end others: walk the ids and look each one up again.
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(),
                               [id](const Registration& r) { return r.Id == id; });
        if (it == list.end() || !Alive(*it)) continue;
        // The copy keeps the function alive while it runs: a callback that registers another can
        // make the vector reallocate or erase entries, which would invalidate the iterator.
        std::function<void()> callback = it->Callback;
        callback();
    }
}

int ArKit::ActiveFusionProvider() const {
    int provider = Device().FusionProvider;
    // The profile value must equal one of the three constants; it is not read as a bit mask, so 3
    // gives FUSION_INVALID.
    if (provider == FUSION_VISION_ONLY || provider == FUSION_SENSOR ||
        provider == FUSION_PLATFORM_SENSOR)
        return provider;
    return FUSION_INVALID;
}

bool ArKit::LoadDataset(const std::filesystem::path& xmlFile) {
    std::string error;
    std::optional<std::vector<ImageTargetInfo>> read = ReadDatasetDescription(xmlFile, error);
    if (!read) {
        Debug::LogError("[AR] Dataset " + error);
        return false;
    }
    // The first target of a given name wins, also across files. Both vectors grow together, so the
    // same index means the same target in each.
    for (ImageTargetInfo& target : *read)
        if (std::find(targets.begin(), targets.end(), target.Name) == targets.end()) {
            targets.push_back(target.Name);
            targetInfo.push_back(std::move(target));
        }
    // Reference pictures beside the description, else beside the packaged one (the start-up
    // copies only the description and the database into the persistent folder).
    std::vector<std::filesystem::path> folders{xmlFile.parent_path()};
    if (Folders* installed = Services::Find<Folders>())
        folders.push_back(std::filesystem::path(installed->StreamingAssetsPath()) / DATASET_FOLDER);
    for (std::filesystem::path& folder : folders)
        if (std::find(pictureFolders.begin(), pictureFolders.end(), folder) == pictureFolders.end())
            pictureFolders.push_back(std::move(folder));
    // The tracker gets the whole accumulated list, not just the targets of this file.
    tracking->SetDataset(targetInfo, pictureFolders);
    datasetLoaded = true;
    Debug::Log("[AR] Dataset " + xmlFile.filename().string() + " loaded (" +
               std::to_string(targets.size()) + " targets)");
    return true;
}

bool ArKit::IsKnownTarget(std::string_view name) const {
    if (!datasetLoaded) return true;
    return std::find(targets.begin(), targets.end(), name) != targets.end();
}

void ArKit::LoadInstalledDataset() {
    Folders* folders = Services::Find<Folders>();
    if (!folders) return;
    for (const std::string& root :
         {folders->PersistentDataPath(), folders->StreamingAssetsPath()}) {
        std::filesystem::path folder = std::filesystem::path(root) / DATASET_FOLDER;
        std::error_code error;
        // With the error_code overload a missing folder counts as "not a directory" instead of
        // throwing, and the search moves on to the next root.
        if (!std::filesystem::is_directory(folder, error)) continue;
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".xml") files.push_back(entry.path());
        if (files.empty()) continue;
        // Directory iteration has no specified order. Sorting fixes the order of the targets and
        // decides which file's entry is kept when a name occurs twice.
        std::sort(files.begin(), files.end());
        for (auto& file : files) LoadDataset(file);
        return;
    }
    Debug::LogError("[AR] No dataset found; image targets are not checked");
}

void ArKit::Initialize() {
    // Set before the callbacks run, so that one registered from inside a callback is called at
    // once; Raise would not pick it up in the current round.
    initialized = true;
    if (!datasetLoaded) LoadInstalledDataset();
    Debug::Log("[AR] Initialized");
    if (Engine* engine = Engine::TryCurrent())
        for (TrackableBehaviour* trackable : engine->FindObjectsOfType<TrackableBehaviour>(true))
            trackable->CheckAgainstDataset();
    Raise(initializedCallbacks);
}

glm::quat ArKit::CameraPose() const {
    if (!IsStarted()) return {1.0f, 0.0f, 0.0f, 0.0f};
    // Removes the attitude at the start from the current one: if the phone started at 30 degrees
    // about an axis and is now at 50 about the same axis, the result is 20. Normalising keeps
    // rounding errors out of the rotation.
    return glm::normalize(glm::inverse(startAttitude) * Gyro().Attitude());
}

bool ArKit::WantsFrames() const { return device && tracking->Active(); }

// The reference is not cleared when the cameras stop, so the running count decides whether it is
// handed out.
const ArCamera* ArKit::RunningCamera() const { return IsStarted() ? camera.Get() : nullptr; }

void ArKit::CameraStarted(const ArCamera& started) {
    camera = Ref<const ArCamera>(started);
    // A further camera only becomes the one RunningCamera returns; device, start attitude and
    // callbacks stay as the first start left them.
    if (runningCameras++ > 0) return;
    startAttitude = Gyro().Attitude();
    // The device has to exist before Initialize, because initialised callbacks may already ask for
    // it, for example to set a focus mode.
    device = std::make_unique<ArCameraDevice>();
    if (!initialized) Initialize();
    // Initialised callbacks may have stopped the camera again.
    if (!IsStarted()) return;
    Debug::Log("[AR] Started");
    Raise(startedCallbacks);
}

void ArKit::CameraStopped() {
    if (runningCameras == 0) return;
    // With two cameras running, the first stop leaves a count of 1 and keeps the device; the
    // second brings it to 0 and destroys it, along with its focus mode and any untaken frame.
    if (--runningCameras > 0) return;
    device.reset();
    Debug::Log("[AR] Stopped");
}

ArKit& Ar() {
    if (ArKit* kit = Services::Find<ArKit>()) return *kit;
    return Services::Set(std::make_unique<ArKit>());
}

}  // namespace engine
