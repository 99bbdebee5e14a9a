// The AR kit's image targets seen in its camera's frames. While an AR camera runs and the
// loaded scenes hold trackables of the dataset's targets, each new grey frame of the kit's
// camera (ArCameraDevice::SetFrame) goes to the tracker with the gyroscope's attitude;
// detections are made by the platform's TargetDetection (at once when it has none); every
// target's status reaches the trackables of its name as the phone's kit reports it (several
// targets at once), and a found target's object is placed each frame on its picture in the AR
// camera's view, its scene as large as the print (TrackableBehaviour::SceneWidth). The
// database of the targets is built once, when tracking is first wanted, from the dataset's
// reference pictures (each target's <Name>.png beside the description, else beside the
// packaged one), as soon as they are all there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/PolledService.h"
#include "engine/platform/TargetDataset.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/vision/TargetTracker.h"

namespace engine {

class ArKit;
class TargetDetection;

class ImageTargetTracking final : public PolledService {
public:
    // The long side frames are tracked at; larger ones are brought down to it.
    static constexpr int FRAME_LONG_SIDE = 640;

    explicit ImageTargetTracking(ArKit& kit);
    ~ImageTargetTracking() override;

    // The dataset's targets in its order, and the folders their reference pictures are looked
    // for in, in turn.
    void SetDataset(std::vector<ImageTargetInfo> targets,
                    std::vector<std::filesystem::path> pictureFolders);

    // Whether an AR camera runs with trackables of the dataset in the loaded scenes (as of the
    // last frame): the tracker wants the targets' reference pictures.
    bool Wanted() const { return wanted; }
    // Whether the tracker reads the camera's frames now (wanted, and its database is built):
    // the platform hands frames over only then.
    bool Active() const { return active; }
    // Tracks the camera's newest frame, when a new one came.
    void Update() override;

    // Milliseconds the tracker took over the last frame, and frames tracked since the start.
    double LastTrackMilliseconds() const { return trackMilliseconds; }
    std::uint64_t FramesTracked() const { return framesTracked; }

private:
    // Builds the database once; false (and an error line, once) when the pictures are missing.
    bool Prepare();
    void Track(vision::GreyImage frame);
    void Report(const std::vector<vision::TargetState>& states);
    // Places the trackable's object where the camera sees its print.
    void Place(TrackableBehaviour& trackable, const vision::TargetPose& pose, float widthMetres);
    // Aims the AR camera's view as the device camera sees, over the part of its frame the
    // screen shows.
    void MatchView(int frameWidth, int frameHeight);
    void Forget();

    ArKit& kit;
    std::vector<ImageTargetInfo> targets;
    std::vector<std::filesystem::path> pictureFolders;
    std::shared_ptr<const vision::TargetDatabase> database;
    std::unique_ptr<TargetDetection> ownDetection;  // when the platform installs none
    std::optional<vision::TargetTracker> tracker;
    std::vector<TrackableBehaviour::Status> reported;  // the tracker's last status a target
    std::int32_t frameNumber = 0;
    int sinceDetection = 0;
    double trackMilliseconds = 0;
    std::uint64_t framesTracked = 0;
    bool failed = false;       // a reference picture is unusable
    bool toldMissing = false;  // the log said a picture is not there yet
    bool wanted = false;
    bool active = false;
};

}  // namespace engine
