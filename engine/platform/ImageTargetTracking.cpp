/*
 * Turns the AR camera's grey frames into placed objects and status reports for trackables named
 * after the dataset's targets. Update runs the sequence: it decides whether tracking is wanted,
 * has Prepare build the shared picture database, takes a new frame and passes it to Track. Track
 * feeds detections and the gyroscope's attitude to the tracker, then MatchView fits the AR
 * camera's angle to the frame and Report moves and notifies the trackables. The tracker names a
 * target by its index in the dataset, so target list, database, tracker and last statuses must
 * change together; SetDataset and Forget see to that.
 */
#include "engine/platform/ImageTargetTracking.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/Gyroscope.h"
#include "engine/platform/TargetDetection.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/vision/InlineTracking.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TrackableBehaviour::Status StatusOf(vision::TrackingStatus status) {
    // The tracker speaks the kit's numbers.
    return static_cast<TrackableBehaviour::Status>(static_cast<int>(status));
}

// While a target is held, the others are looked for on one frame in this many, as the tracker's
// own single-thread loop does.
const int DETECT_EVERY = vision::InlineOptions{}.DetectEvery;

}  // namespace

ImageTargetTracking::ImageTargetTracking(ArKit& kit) : kit(kit) {}

// Defined here because the header merely forward-declares TargetDetection, and deleting
// ownDetection needs the complete type.
ImageTargetTracking::~ImageTargetTracking() = default;

// Clears the failed flag too, so a new dataset gets its own attempt after an unusable picture. The
// database is rebuilt by the next Update that wants tracking.
void ImageTargetTracking::SetDataset(std::vector<ImageTargetInfo> value,
                                     std::vector<std::filesystem::path> folders) {
    targets = std::move(value);
    pictureFolders = std::move(folders);
    database.reset();
    failed = false;
    Forget();
}

// An attempt that stops early keeps no pictures: the list is local, so the next one starts again
// at the first target. A missing picture allows another attempt, while an unreadable one sets
// failed, which lasts until SetDataset.
bool ImageTargetTracking::Prepare() {
    if (database) return true;
    if (failed || targets.empty()) return false;
    const Clock::time_point start = Clock::now();
    std::vector<vision::TargetPicture> pictures;
    for (const ImageTargetInfo& target : targets) {
        std::optional<std::filesystem::path> file;
        for (const std::filesystem::path& folder : pictureFolders) {
            // With an error code, exists() reports a folder it cannot query as false instead of
            // throwing, and the search goes on to the next folder.
            std::error_code missing;
            if (std::filesystem::exists(ReferencePicturePath(folder, target.Name), missing)) {
                file = ReferencePicturePath(folder, target.Name);
                break;
            }
        }
        // A picture may come later (the browser fetches them once the cave opens): it is
        // looked for again on the next frame.
        if (!file) {
            if (!toldMissing)
                Debug::Log("[AR] No reference picture of " + target.Name +
                           " yet: the camera's picture finds no image target until it comes");
            toldMissing = true;
            return false;
        }
        std::string error;
        std::optional<vision::GreyImage> picture = ReadGreyPicture(*file, error);
        if (!picture) {
            failed = true;
            Debug::LogError("[AR] The reference picture of " + target.Name + " is unusable (" +
                            error + "): the camera's picture finds no image target");
            return false;
        }
        // Pushed in dataset order, which lets Report use the tracker's target number as an index
        // into targets.
        pictures.push_back(
            {target.Name, target.WidthMetres, target.HeightMetres, std::move(*picture)});
    }
    database = std::make_shared<const vision::TargetDatabase>(std::move(pictures));
    TargetDetection* detection = Services::Find<TargetDetection>();
    if (!detection) {
        ownDetection = std::make_unique<InlineDetection>();
        detection = ownDetection.get();
    }
    detection->Prepare(database);
    Debug::Log("[AR] Image targets ready (" + std::to_string(targets.size()) + " in " +
               std::to_string(static_cast<int>(std::lround(MillisecondsSince(start)))) + " ms)");
    return true;
}

void ImageTargetTracking::Update() {
    ArCameraDevice* lens = kit.CameraDevice();
    Engine* engine = Engine::TryCurrent();
    wanted = false;
    if (lens && engine && !failed && !targets.empty())
        for (const TrackableBehaviour* trackable :
             engine->FindObjectsOfType<TrackableBehaviour>(true))
            wanted = wanted || std::any_of(targets.begin(), targets.end(),
                                           [trackable](const ImageTargetInfo& target) {
                                               return target.Name == trackable->TrackableName;
                                           });
    // The database outlives the pause, so tracking resumes without reading the pictures again.
    // Forget runs on the change from active alone, not on each idle frame.
    if (!wanted) {
        if (active) Forget();
        active = false;
        return;
    }
    active = Prepare();
    if (!active) return;
    if (std::optional<vision::GreyImage> frame = lens->TakeFrame()) Track(std::move(*frame));
}

void ImageTargetTracking::Track(vision::GreyImage frame) {
    const int longSide = std::max(frame.Width, frame.Height);
    if (longSide <= 0) return;
    // Both sides shrink by one factor to keep the picture's proportions: 1280x720 gives scale 0.5
    // and becomes 640x360. The minimum of 1 keeps a very narrow frame from rounding to zero width
    // or height.
    if (longSide > FRAME_LONG_SIDE) {
        const float scale = static_cast<float>(FRAME_LONG_SIDE) / static_cast<float>(longSide);
        frame =
            vision::Resize(frame, std::max(1, static_cast<int>(std::lround(frame.Width * scale))),
                           std::max(1, static_cast<int>(std::lround(frame.Height * scale))));
    }
    // The camera model holds for one frame size, so a turn from 640x360 to 360x640 starts a new
    // tracker. Forget comes first to discard detections made for the old size.
    if (!tracker || tracker->Camera().Width != frame.Width ||
        tracker->Camera().Height != frame.Height) {
        Forget();
        tracker.emplace(database,
                        vision::CameraModel{frame.Width, frame.Height, Device().CameraFieldOfView});
    }
    TargetDetection* detection = Services::Find<TargetDetection>();
    if (!detection) detection = ownDetection.get();
    const std::uint32_t wantedTargets = tracker->WantedTargets();
    // With nothing held, a detection starts as soon as the detector is free. Otherwise
    // sinceDetection spaces them: were DETECT_EVERY 3, one started on frame 0 would be followed by
    // one on frame 3. The count keeps rising while the detector is busy, so an overdue detection
    // starts on the first free frame.
    if (wantedTargets && !detection->Busy() &&
        (!tracker->HoldsAny() || sinceDetection + 1 >= DETECT_EVERY)) {
        detection->Start(frame, frameNumber, wantedTargets);
        sinceDetection = 0;
    } else {
        ++sinceDetection;
    }
    // Taken after Start so that a detector answering inside the call contributes to this same
    // frame. Start and the tracker are given the same frameNumber, which is raised afterwards.
    const std::vector<vision::Detection> found = detection->Take();
    tracker->AddDetections(found);

    const Clock::time_point start = Clock::now();
    const std::vector<vision::TargetState>& states =
        tracker->Track(frame, frameNumber++, Time::UnscaledTimeExact(), Gyro().Attitude());
    trackMilliseconds = MillisecondsSince(start);
    ++framesTracked;
    MatchView(frame.Width, frame.Height);
    Report(states);
}

void ImageTargetTracking::Report(const std::vector<vision::TargetState>& states) {
    // Existing entries survive the resize; after Forget they all begin at NO_POSE, so a target's
    // first other status counts as a change.
    reported.resize(targets.size(), TrackableBehaviour::Status::NO_POSE);
    std::vector<TrackableBehaviour*> trackables =
        Engine::Current().FindObjectsOfType<TrackableBehaviour>(true);
    for (const vision::TargetState& state : states) {
        if (state.Target < 0 || state.Target >= static_cast<int>(targets.size())) continue;
        const ImageTargetInfo& target = targets[static_cast<size_t>(state.Target)];
        const TrackableBehaviour::Status status = StatusOf(state.Status);
        TrackableBehaviour::Status& last = reported[static_cast<size_t>(state.Target)];
        for (TrackableBehaviour* trackable : trackables) {
            // Checked inside the loop because a status handler run for an earlier trackable may
            // have destroyed this one.
            if (trackable->IsDestroyed() || trackable->TrackableName != target.Name) continue;
            // Placed before the status is reported, so handlers find the object already at its
            // print; the pose is also applied when the status is unchanged.
            if (status != TrackableBehaviour::Status::NO_POSE)
                Place(*trackable, state.Pose, target.WidthMetres);
            if (status != last) trackable->ReportStatus(status);
        }
        // Updated after the loop, so that several trackables of one name all hear of the change.
        last = status;
    }
}

void ImageTargetTracking::Place(TrackableBehaviour& trackable, const vision::TargetPose& pose,
                                float widthMetres) {
    const ArCamera* camera = kit.RunningCamera();
    if (!camera || widthMetres <= 0) return;
    // The scene keeps the size it was built at: the print's place is pushed out as far as it
    // must lie for its scene to cover it, which the camera shows just as large.
    const float unitsPerMetre = trackable.SceneWidth / widthMetres;
    const Transform& view = camera->GetTransform();
    Transform& placed = trackable.GetTransform();
    placed.SetPosition(view.Position() + view.Rotation() * (pose.Position * unitsPerMetre));
    placed.SetRotation(glm::normalize(view.Rotation() * pose.Rotation));
}

void ImageTargetTracking::MatchView(int frameWidth, int frameHeight) {
    const ArCamera* ar = kit.RunningCamera();
    Camera* camera = ar ? ar->Owner().GetComponent<Camera>() : nullptr;
    if (!camera || camera->Orthographic) return;
    // The device's angle is taken across the frame's long side, giving a focal length in pixels.
    // For 60 degrees and 640x360 that is 320 / tan(30°), about 554; if the full height of 360 is
    // shown, the vertical angle becomes 2 * atan(180 / 554), about 36 degrees.
    const double focal = 0.5 * std::max(frameWidth, frameHeight) /
                         std::tan(glm::radians(0.5 * Device().CameraFieldOfView));
    const Rect shown = WorldRenderer::LivePart(frameWidth, frameHeight,
                                               {camera->PixelWidth(), camera->PixelHeight()});
    camera->FieldOfView =
        static_cast<float>(glm::degrees(2.0 * std::atan(0.5 * shown.Height / focal)));
}

void ImageTargetTracking::Forget() {
    // Frame numbers go on counting: an answer still due for a frame of the last session is then
    // too old for the next tracker, which drops it.
    tracker.reset();
    reported.clear();
    sinceDetection = 0;
    // Take is called for its side effect: answers already waiting are discarded, from the
    // installed detector and from the own one.
    if (TargetDetection* detection = Services::Find<TargetDetection>()) detection->Take();
    if (ownDetection) ownDetection->Take();
}

}  // namespace engine
