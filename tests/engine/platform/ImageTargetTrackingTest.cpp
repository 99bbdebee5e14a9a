// The AR kit finding the dataset's printed targets in the camera's frames: the generated test
// set's frames handed to the kit's camera as a platform hands them over.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SyntheticScenes.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/Gyroscope.h"
#include "engine/platform/ImageTargetTracking.h"
#include "engine/platform/TargetDataset.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Folders.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::TrackableBehaviour;
using Status = TrackableBehaviour::Status;
using testset::Frame;

// Keeps the statuses a target reports, in order, for the tests to compare. It must sit on the same
// object as the TrackableBehaviour, which GetComponent looks up there. Registration happens in
// Start, so changes reported before that are not in the list.
class Heard : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    std::vector<Status> Statuses;
    void Start() override {
        GetComponent<TrackableBehaviour>()->RegisterTrackableEventHandler(*this);
    }
    void OnTrackableStateChanged(Status, Status now) override { Statuses.push_back(now); }
};

class ImageTargetTrackingTest : public testing_support::TestWorld {
protected:
    // Runs once for the whole suite, so the prints are built a single time and shared by its tests
    // through the static renderer. If building them fails, renderer stays null, which the delete
    // at the end accepts.
    static void SetUpTestSuite() {
        std::string error;
        std::optional<testset::Prints> prints = testset::BuildPrints(error);
        ASSERT_TRUE(prints) << error;
        renderer =
            new testset::SceneRenderer(std::make_shared<const testset::Prints>(std::move(*prints)),
                                       engine::vision::CameraModel{});
    }
    static void TearDownTestSuite() { delete renderer; }

    ImageTargetTrackingTest() {
        // A landscape phone screen of the frames' shape: the view shows the whole frame.
        auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        device.ScreenWidth = 640;
        device.ScreenHeight = 480;
        auto& folders = engine::Services::Set(std::make_unique<engine::Folders>(data.Path()));
        folders.SetStreamingAssetsPath(testset::BuildDataset().parent_path());
        StartEmptyScene("Cave");
    }

    // The dataset's targets in the scene, each with a model to show and a listener.
    void AddTargets() {
        for (const char* name :
             {"RavokTarget", "ComputerTarget", "GarageTarget", "UniformTarget"}) {
            engine::GameObject& object = Engine().CreateObject(name);
            auto& trackable = object.AddComponent<TrackableBehaviour>();
            trackable.TrackableName = name;
            trackable.SceneWidth = 1.5f;
            // The tests read this renderer's Enabled() to tell whether the target's scene is
            // shown.
            object.AddChild("Model").AddComponent<engine::MeshRenderer>();
            object.AddComponent<Heard>();
        }
    }
    engine::Camera& AddCamera() {
        engine::GameObject& object = Engine().CreateObject("ARCamera");
        object.Tag = "MainCamera";
        auto& camera = object.AddComponent<engine::Camera>();
        object.AddComponent<engine::ArCamera>();
        return camera;
    }
    static std::vector<Status>& StatusesOf(engine::GameObject& target) {
        return target.GetComponent<Heard>()->Statuses;
    }
    // One frame of the camera: the phone's attitude as the frame was taken, the frame handed
    // over, a game frame at the camera's rate.
    void Show(const Frame& frame) {
        // The attitude is set before the picture is handed over and the game steps, so both belong
        // to the same moment when the frame is worked on. Without a running AR view there is no
        // device to take the picture, and just the attitude and the time move on.
        engine::Gyro().SetAttitude(frame.Attitude);
        if (engine::ArCameraDevice* lens = engine::Ar().CameraDevice()) lens->SetFrame(frame.Image);
        StepSeconds(1.0 / 30);
    }
    // Where the camera shows the target's object, in frame pixels (rows from the top).
    glm::vec2 OnFrame(const engine::Camera& camera, engine::GameObject& target) {
        const glm::vec3 at = camera.WorldToScreenPoint(target.GetTransform().Position());
        // WorldToScreenPoint counts y from the bottom and the frame counts rows from the top: a
        // point at y = 100 lies in row 480 - 100 = 380. The 480 must stay equal to the
        // ScreenHeight set in the constructor.
        return {at.x, 480.0f - at.y};
    }
    // Takes the middle of the target's reference picture, half its width and half its height, and
    // sends it through the frame's true mapping to get the print's centre in frame pixels. Target
    // is used as an index, so it must not be negative: the cast would turn it into a huge number.
    glm::vec2 TruthCentre(const testset::Truth& truth) {
        const auto& prints = renderer->AllPrints();
        const engine::vision::Point2 centre =
            truth.Map.Map({prints.ReferenceWidths[static_cast<size_t>(truth.Target)] / 2.0f,
                           prints.ReferenceHeights[static_cast<size_t>(truth.Target)] / 2.0f});
        return {static_cast<float>(centre.X), static_cast<float>(centre.Y)};
    }

    // Packaged assets whose dataset folder holds the description alone; that folder.
    std::filesystem::path PackagedDescriptionAlone() {
        // Builds the reduced dataset in the test's own folder, so the one from BuildDataset, which
        // other tests use, stays complete. It also replaces the assets path set in the
        // constructor; both callers do this before adding targets and camera, so no frame runs
        // with the complete dataset.
        const std::filesystem::path folder = assets / "ARDataset";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(testset::BuildDataset() / engine::DATASET_DESCRIPTION,
                                   folder / engine::DATASET_DESCRIPTION);
        engine::Services::Find<engine::Folders>()->SetStreamingAssetsPath(assets.Path());
        return folder;
    }

    testing_support::TempFolder data;
    testing_support::TempFolder assets;
    // Shared by the suite's tests, made in SetUpTestSuite and deleted in TearDownTestSuite; the
    // fixture objects do not own it.
    static testset::SceneRenderer* renderer;
};

testset::SceneRenderer* ImageTargetTrackingTest::renderer = nullptr;

TEST_F(ImageTargetTrackingTest, APrintInViewIsFoundHeldAndItsSceneStandsOnIt) {
    AddTargets();
    engine::Camera& camera = AddCamera();
    // One frame runs before the first picture, so the components have started and the listeners
    // are registered.
    StepFrames(1);
    ASSERT_TRUE(engine::Ar().WantsFrames());
    engine::GameObject& ravok = *Engine().Find("RavokTarget");
    auto* model = ravok.FindDescendant("Model")->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(model->Enabled()) << "nothing is in view yet";

    const std::vector<Frame> frames = testset::Sequence(*renderer, "handheld", 0, 45, 3);
    float worst = 0;
    for (const Frame& frame : frames) {
        Show(frame);
        // Frames before the print is tracked have no settled position to measure and are left out.
        // If it were never tracked, worst would stay 0 and pass its check, so the status list
        // below is needed as well.
        if (ravok.GetComponent<TrackableBehaviour>()->CurrentStatus() != Status::TRACKED) continue;
        const glm::vec2 shown = OnFrame(camera, ravok);
        worst = std::max(worst, glm::distance(shown, TruthCentre(frame.Targets[0])));
    }
    ASSERT_FALSE(StatusesOf(ravok).empty()) << "the print was never found";
    // The list must match exactly: a print lost and found again during the sequence would add
    // entries and fail here.
    EXPECT_EQ(StatusesOf(ravok), (std::vector<Status>{Status::DETECTED, Status::TRACKED}));
    EXPECT_TRUE(model->Enabled()) << "its scene shows";
    EXPECT_LT(worst, 6.0f) << "the scene stands on its picture, frame after frame";
    for (const char* other : {"ComputerTarget", "GarageTarget", "UniformTarget"})
        EXPECT_TRUE(StatusesOf(*Engine().Find(other)).empty()) << other << " was never in view";
    EXPECT_GT(engine::Ar().Tracking().FramesTracked(), 40u);

    // The print leaves the view: the gyroscope holds it a while, then it is lost.
    const Frame room = renderer->Render(testset::EmptyShots(*renderer, 1, 5).front());
    // 75 frames of 1/30 second make 2.5 seconds, enough for the hold by the gyroscope to begin and
    // run out. Both changes are then in the list, EXTENDED_TRACKED before NO_POSE.
    for (int i = 0; i < 75; ++i) Show(room);
    EXPECT_EQ(StatusesOf(ravok), (std::vector<Status>{Status::DETECTED, Status::TRACKED,
                                                      Status::EXTENDED_TRACKED, Status::NO_POSE}));
    EXPECT_FALSE(model->Enabled());
}

TEST_F(ImageTargetTrackingTest, SeveralPrintsInViewAreFoundTogether) {
    AddTargets();
    AddCamera();
    StepFrames(1);
    testset::Shot shot;
    shot.Seed = 21;
    // The first number of a picture is the target's index: 0 is RavokTarget and 2 is GarageTarget,
    // in the same order as the names in AddTargets.
    shot.Pictures.push_back({0, {0.75f, -0.45f, 0, 5, 0, 0}});
    shot.Pictures.push_back({2, {0.9f, 0.4f, 0, 5, 0, 0}});
    const Frame frame = renderer->Render(shot);
    // The same still frame is shown ten times, which gives the tracker several frames to find both
    // prints.
    for (int i = 0; i < 10; ++i) Show(frame);
    for (const char* seen : {"RavokTarget", "GarageTarget"})
        EXPECT_EQ(Engine().Find(seen)->GetComponent<TrackableBehaviour>()->CurrentStatus(),
                  Status::TRACKED)
            << seen;
    for (const char* unseen : {"ComputerTarget", "UniformTarget"})
        EXPECT_TRUE(StatusesOf(*Engine().Find(unseen)).empty()) << unseen;
}

TEST_F(ImageTargetTrackingTest, FramesAreWantedOnlyWhileAnArViewWithTheDatasetsTargetsRuns) {
    engine::GameObject& cameraObject = AddCamera().Owner();
    StepFrames(1);
    EXPECT_FALSE(engine::Ar().WantsFrames()) << "an AR view without targets (the arena, a photo)";
    AddTargets();
    StepFrames(1);
    EXPECT_TRUE(engine::Ar().WantsFrames());
    // The targets stay in the scene, so the camera's state is the one difference from the check
    // before.
    cameraObject.GetComponent<engine::ArCamera>()->SetEnabled(false);
    StepFrames(1);
    EXPECT_FALSE(engine::Ar().WantsFrames()) << "no camera runs";
}

TEST_F(ImageTargetTrackingTest, ReferencePicturesThatComeLateAreTakenUp) {
    const std::filesystem::path folder = PackagedDescriptionAlone();
    AddTargets();
    AddCamera();
    // With two frames, the count of one below shows that the message is not repeated in the
    // second.
    StepFrames(2);
    EXPECT_FALSE(engine::Ar().WantsFrames()) << "nothing to search for yet";
    // Wanted() already holds when the scene asks for tracking, whereas WantsFrames() also needs
    // reference pictures to search with. The difference lets the kit wait for the pictures without
    // taking camera frames it could not use.
    EXPECT_TRUE(engine::Ar().Tracking().Wanted());
    EXPECT_EQ(Log.Count("[AR] No reference picture of RavokTarget yet"), 1u) << "told once";
    // Meanwhile the targets are reported as without a camera.
    engine::GameObject& ravok = *Engine().Find("RavokTarget");
    // While there is nothing to search with, a status reported from outside is accepted and
    // reaches the listener, so the scene can still be played.
    EXPECT_TRUE(ravok.GetComponent<TrackableBehaviour>()->ReportStatus(Status::TRACKED));
    EXPECT_EQ(StatusesOf(ravok), std::vector<Status>{Status::TRACKED});

    // The pictures come (the browser's package): the next frame builds the database.
    for (const char* name : {"RavokTarget", "ComputerTarget", "GarageTarget", "UniformTarget"})
        std::filesystem::copy_file(engine::ReferencePicturePath(testset::BuildDataset(), name),
                                   engine::ReferencePicturePath(folder, name));
    // One frame is enough for the tracker to notice the new files; neither the scene nor the
    // camera is started again.
    StepFrames(1);
    EXPECT_TRUE(engine::Ar().WantsFrames());
}

TEST_F(ImageTargetTrackingTest, AnUnusableReferencePictureIsAnErrorOnce) {
    const std::filesystem::path folder = PackagedDescriptionAlone();
    // These files exist but cannot be decoded. That is an error, unlike a picture that is absent,
    // which is waited for.
    for (const char* name : {"RavokTarget", "ComputerTarget", "GarageTarget", "UniformTarget"})
        std::ofstream(engine::ReferencePicturePath(folder, name)) << "not a picture";
    Log.Expect("[AR] The reference picture of RavokTarget is unusable");
    AddTargets();
    AddCamera();
    StepFrames(3);
    EXPECT_FALSE(engine::Ar().WantsFrames());
    // One error in total, although four pictures are unusable and three frames have run: the first
    // bad picture is reported, and neither the others nor later frames add to it.
    EXPECT_EQ(Log.Errors().size(), 1u);
}

}  // namespace
