// The AR kit as the game sees it: initialised and started callbacks, the motion-fusion
// provider, the camera device and its focus modes, and the image-target dataset. It follows
// the ArCamera components: the first camera that starts running in a run initialises the kit,
// and every time a camera starts while none ran the kit starts. Where the platform hands the
// camera's frames over (the browser's camera, a video file or a webcam on the desktop), the
// kit's tracker finds the dataset's targets in them (ImageTargetTracking.h); otherwise, and
// for scripted cases, trackables change status when the shell or a test reports one
// (TrackableBehaviour::ReportStatus). Shells and tests may install a kit with
// Services::Set<ArKit>(...); the game reaches it through Ar().
#pragma once

#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/TargetDataset.h"
#include "engine/render/Texture.h"
#include "engine/vision/GreyImage.h"

namespace engine {

class ArCamera;
class Component;
class ImageTargetTracking;

// The phone camera the kit drives; it exists only while an ArCamera runs.
class ArCameraDevice {
public:
    // INFINITE is the kit's "infinity" mode (the C library claims the plain word as a macro).
    enum class FocusMode { NORMAL, TRIGGERAUTO, CONTINUOUSAUTO, INFINITE, MACRO };

    // Switches the lens to the mode and returns true; false (mode unchanged) when the camera
    // does not offer it. TRIGGERAUTO runs one autofocus pass and the mode stays TRIGGERAUTO.
    bool SetFocusMode(FocusMode mode);
    // The mode set last (NORMAL when the camera starts).
    FocusMode CurrentFocusMode() const { return mode; }
    // Simulation: whether the camera offers the mode (every mode is offered by default).
    void SetFocusModeSupported(FocusMode mode, bool supported);
    bool IsFocusModeSupported(FocusMode mode) const;

    // The camera's live picture, when the platform hands one over (the browser's camera);
    // nullptr when there is none, and the AR views show the simulated picture instead.
    const Texture* Picture() const { return picture.get(); }
    // underScreen: the platform shows the picture under the game's screen itself (the
    // browser's video element), and the screen lets it through; the picture's pixels are then
    // read only by drawings into memory (a photo).
    void SetPicture(std::shared_ptr<const Texture> value, bool underScreen = false) {
        picture = std::move(value);
        pictureUnderScreen = underScreen;
    }
    bool PictureUnderScreen() const { return picture && pictureUnderScreen; }

    // Whether the game has the platform's camera: SIMULATED where the platform has none to
    // give (the AR views show the simulated picture), else asking the player, live, refused
    // by the player or missing (no camera, or it failed).
    enum class Access { SIMULATED, ASKING, LIVE, REFUSED, MISSING };
    Access CameraAccess() const { return access; }
    void SetCameraAccess(Access value) { access = value; }
    // The player asks to try the camera again (after a refusal); the platform takes the request
    // once with TakeRetryRequest.
    void RequestRetry() { retryRequested = true; }
    bool TakeRetryRequest() { return std::exchange(retryRequested, false); }

    // The camera's newest frame for the image-target tracker: grey, at the camera's own shape,
    // as the platform gives it while the kit wants frames (ArKit::WantsFrames). An older frame
    // not yet taken is replaced.
    void SetFrame(vision::GreyImage value) { frame = std::move(value); }
    // The frame given since the last call, or nothing.
    std::optional<vision::GreyImage> TakeFrame() { return std::exchange(frame, std::nullopt); }

private:
    FocusMode mode = FocusMode::NORMAL;
    unsigned unsupported = 0;  // bit per FocusMode
    std::shared_ptr<const Texture> picture;
    bool pictureUnderScreen = false;
    Access access = Access::SIMULATED;
    bool retryRequested = false;
    std::optional<vision::GreyImage> frame;
};

// The mode's name as the kit writes it ("CONTINUOUSAUTO").
const char* FocusModeName(ArCameraDevice::FocusMode mode);

class ArKit {
public:
    // Values of ActiveFusionProvider().
    static constexpr int FUSION_INVALID = -1;
    static constexpr int FUSION_VISION_ONLY = 1;
    static constexpr int FUSION_SENSOR = 2;           // the kit's own sensor fusion
    static constexpr int FUSION_PLATFORM_SENSOR = 4;  // the platform's fusion (ARCore)
    // Sub-folder of the dataset, the same under the streaming assets and the persistent data.
    static constexpr const char* DATASET_FOLDER = "ARDataset";

    ArKit();
    ~ArKit();
    ArKit(const ArKit&) = delete;
    ArKit& operator=(const ArKit&) = delete;

    // True once a camera has started in this run (stays true).
    bool IsInitialized() const { return initialized; }
    // True while at least one ArCamera runs.
    bool IsStarted() const { return runningCameras > 0; }

    // Calls callback once, when the kit initialises; if it already has, at once (inside this
    // call). The registration ends with owner: a destroyed owner is never called. Returns an
    // id for UnregisterCallback.
    int RegisterInitializedCallback(const Component& owner, std::function<void()> callback);
    // Calls callback every time the kit starts; if it is running now, also once at once
    // (inside this call). The registration ends with owner. Returns an id for
    // UnregisterCallback.
    int RegisterStartedCallback(const Component& owner, std::function<void()> callback);
    // Ends a registration early; unknown or ended ids are ignored.
    void UnregisterCallback(int id);

    // The motion-fusion provider of the device (its profile's fusion_provider) when that is
    // one the kit knows (1, 2 or 4), else FUSION_INVALID.
    int ActiveFusionProvider() const;

    // Where the phone points relative to where it pointed when the kit last started (the kit's
    // world is laid out around the camera's first view): the local rotation of the AR cameras,
    // from the gyroscope (Gyroscope.h). Identity while the kit is stopped.
    glm::quat CameraPose() const;

    // The camera device while an ArCamera runs, else nullptr. Do not keep the pointer.
    ArCameraDevice* CameraDevice() { return device.get(); }
    const ArCameraDevice* CameraDevice() const { return device.get(); }
    // The AR camera that started last while one runs, else nullptr.
    const ArCamera* RunningCamera() const;

    // Reads the targets of a dataset description (<ImageTargetDataset> of <ImageTarget name=...
    // width=... height=...>, sizes in metres) and adds them, with the reference pictures
    // looked for beside it and then beside the packaged dataset; false plus an error line when
    // the file is missing or malformed.
    bool LoadDataset(const std::filesystem::path& xmlFile);
    // True once a dataset was loaded; until then every target name counts as known.
    bool HasDataset() const { return datasetLoaded; }
    bool IsKnownTarget(std::string_view name) const;
    // The targets' names, in the dataset's order.
    const std::vector<std::string>& DatasetTargets() const { return targets; }

    // Whether the kit's tracker reads the camera's frames now (an AR view with the dataset's
    // trackables runs): the platform hands each new frame to the camera device
    // (ArCameraDevice::SetFrame) only then.
    bool WantsFrames() const;
    // The tracker of the camera's frames.
    const ImageTargetTracking& Tracking() const { return *tracking; }

    // Called by ArCamera when it starts and stops running.
    void CameraStarted(const ArCamera& camera);
    void CameraStopped();

private:
    struct Registration {
        int Id;
        Ref<const Component> Owner;
        std::function<void()> Callback;
        bool Removed = false;
    };
    int Add(std::vector<Registration>& list, const Component& owner,
            std::function<void()> callback);
    // Calls every live registration of the list made before this call, oldest first.
    void Raise(std::vector<Registration>& list);
    static bool Alive(const Registration& r);
    void Initialize();
    // The dataset copy the kit reads: the persistent one when present, else the packaged one.
    void LoadInstalledDataset();

    std::vector<Registration> initializedCallbacks;
    std::vector<Registration> startedCallbacks;
    std::unique_ptr<ArCameraDevice> device;
    Ref<const ArCamera> camera;                       // the camera that started last
    glm::quat startAttitude{1.0f, 0.0f, 0.0f, 0.0f};  // the phone's attitude at the last start
    std::vector<std::string> targets;
    std::vector<ImageTargetInfo> targetInfo;  // the same targets with their printed sizes
    std::vector<std::filesystem::path> pictureFolders;
    std::unique_ptr<ImageTargetTracking> tracking;
    int nextId = 1;
    int runningCameras = 0;
    bool initialized = false;
    bool datasetLoaded = false;
};

// The installed AR kit; when none is installed, a new one is installed and returned.
ArKit& Ar();

}  // namespace engine
