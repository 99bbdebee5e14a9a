// Recordings played as the desktop's and the headless player's camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "SyntheticScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/CameraFeed.h"
#include "engine/platform/ImageTargetTracking.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using Access = engine::ArCameraDevice::Access;

// Fills 8 by 6 pixels of four bytes with 255 and then overwrites the first three bytes of each, so
// alpha stays opaque. PNG keeps bytes exactly, which lets Shown() compare the red byte with the
// number given here. A failed ASSERT_TRUE leaves this helper but not the test that called it.
void WriteGrey(const std::filesystem::path& file, uint8_t grey) {
    std::vector<uint8_t> rgba(8 * 6 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    ASSERT_TRUE(engine::FileSystem::WriteAllBytes(
        file, engine::Texture("frame", 8, 6, std::move(rgba)).EncodeToPNG()));
}

class CameraFeedTest : public testing_support::TestWorld {
protected:
    CameraFeedTest() {
        engine::Services::Set(std::make_unique<engine::Folders>(data.Path()))
            .SetStreamingAssetsPath(testset::BuildDataset().parent_path());
        StartEmptyScene();
        // The names f10.png, f20.png and f30.png sort in the same order as their greys, so the
        // order in which the greys appear tells the order of the files.
        for (uint8_t grey : {10, 20, 30})
            WriteGrey(frames / ("f" + std::to_string(grey) + ".png"), grey);
    }
    engine::ArCamera& AddCamera() {
        return Engine().CreateObject("ARCamera").AddComponent<engine::ArCamera>();
    }
    // A camera frame's time: the feed, then a game frame.
    void Frame(engine::CameraFeed& feed) {
        feed.BeforeStep(1.0 / 30);
        StepFrames(1);
    }
    // The grey of the picture the AR views show now.
    int Shown() {
        const engine::ArCameraDevice* lens = engine::Ar().CameraDevice();
        const engine::Texture* picture = lens ? lens->Picture() : nullptr;
        // The pictures are of one colour, so the first byte of the first pixel stands for the
        // whole picture. No grey can be -1, which therefore marks a missing camera device or a
        // missing picture.
        return picture ? picture->Pixels()[0] : -1;
    }

    // Members are built before the constructor's body runs, which already needs both folders. The
    // recording has a folder of its own, apart from the one given to the Folders service.
    testing_support::TempFolder data;
    testing_support::TempFolder frames;
};

TEST_F(CameraFeedTest, ARecordingPlaysAtItsRateLoopsAndStartsAgainWithTheCamera) {
    engine::CameraFeed feed(engine::CameraFeed::Recording(frames.Path()));
    Frame(feed);
    EXPECT_EQ(engine::Ar().CameraDevice(), nullptr) << "no AR view, no camera";
    engine::ArCamera& camera = AddCamera();
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        Frame(feed);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 20, 30, 10, 20})) << "in name order, looping";
    EXPECT_EQ(engine::Ar().CameraDevice()->CameraAccess(), Access::LIVE);
    // Steps shorter than a camera frame show each frame for as long as it lasts.
    for (double part : {0.5, 0.4, 0.1}) {
        // Five camera frames have played, so the first part brings up the sixth, 30. The parts add
        // up to 0.5 + 0.4 + 0.1 = 1 camera frame, and the step that completes it still shows 30;
        // the half step after the loop moves on to 10.
        feed.BeforeStep(part / 30);
        EXPECT_EQ(Shown(), 30) << "a frame lasts a thirtieth of a second";
    }
    feed.BeforeStep(0.5 / 30);
    EXPECT_EQ(Shown(), 10);

    camera.SetEnabled(false);
    // A frame has to pass while the camera is off. Otherwise both switches would fall between two
    // steps of the feed, which would have no step without an AR view.
    Frame(feed);
    camera.SetEnabled(true);
    Frame(feed);
    EXPECT_EQ(Shown(), 10) << "a new AR view plays the recording from its beginning";
}

TEST_F(CameraFeedTest, FramesGoToTheTrackerOnlyWhileItLooksForTargets) {
    engine::CameraFeed feed(engine::CameraFeed::Recording(frames.Path()));
    AddCamera();
    for (int i = 0; i < 3; ++i) Frame(feed);
    EXPECT_EQ(engine::Ar().Tracking().FramesTracked(), 0u) << "an AR view without targets";
    engine::GameObject& target = Engine().CreateObject("RavokTarget");
    target.AddComponent<engine::TrackableBehaviour>().TrackableName = "RavokTarget";
    for (int i = 0; i < 4; ++i) Frame(feed);
    // Three of the four frames are enough, which leaves room for one to pass before the new target
    // is taken up.
    EXPECT_GE(engine::Ar().Tracking().FramesTracked(), 3u);
}

TEST_F(CameraFeedTest, AnUnreadableRecordingLeavesTheCameraMissingUntilAskedAgain) {
    testing_support::TempFolder empty;
    engine::CameraFeed feed(engine::CameraFeed::Recording(empty.Path()));
    EXPECT_NE(engine::CameraFeed::CheckRecording(empty.Path()).find("holds no PNG or JPEG"),
              std::string::npos);
    Log.Expect("[Camera] " + empty.Path().string() + " holds no PNG or JPEG picture");
    AddCamera();
    Frame(feed);
    engine::ArCameraDevice* lens = engine::Ar().CameraDevice();
    EXPECT_EQ(lens->CameraAccess(), Access::MISSING);
    EXPECT_EQ(lens->Picture(), nullptr) << "the AR views keep the simulated picture";
    Frame(feed);
    EXPECT_EQ(Log.Count("[Camera]"), 1u) << "told once, not every frame";

    WriteGrey(empty / "now.png", 40);
    // The picture is written before the request, so the retry in the next frame finds a recording
    // of one picture, grey 40.
    lens->RequestRetry();
    Frame(feed);
    EXPECT_EQ(lens->CameraAccess(), Access::LIVE);
    EXPECT_EQ(Shown(), 40);
}

}  // namespace
