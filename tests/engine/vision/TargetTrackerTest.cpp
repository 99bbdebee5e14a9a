// The tracker on the generated test set: what a player at the event needs of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SyntheticScenes.h"
#include "engine/platform/TargetDataset.h"
#include "engine/vision/InlineTracking.h"
#include "engine/vision/TargetDetector.h"
#include "engine/vision/TargetTracker.h"

namespace {

using namespace engine::vision;

// The renderer and the database are made once for the whole suite and shared by its tests.
// Detectors and trackers are made inside each test, so nothing that was followed in one test
// reaches the next.
class TargetTrackerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        std::optional<testset::Prints> prints = testset::BuildPrints(error);
        std::optional<std::vector<TargetPicture>> pictures =
            engine::LoadDatasetPictures(testset::BuildDataset(), error);
        // Both steps report into the same string. The check has to come before the lines below,
        // which take the contents of both optionals; on failure it leaves the function and the two
        // pointers stay null.
        ASSERT_TRUE(prints && pictures) << error;
        renderer = new testset::SceneRenderer(
            std::make_shared<const testset::Prints>(std::move(*prints)), CameraModel{});
        // The shared pointer itself is on the heap, so that TearDownTestSuite decides when the
        // suite gives up its share of the database. Tests pass a copy of it to their trackers.
        database = new std::shared_ptr<const TargetDatabase>(
            std::make_shared<const TargetDatabase>(std::move(*pictures)));
    }
    static void TearDownTestSuite() {
        delete renderer;
        delete database;
    }

    // The index is the target's place in the database. The scenes, the detections and the
    // tracker's states use the same numbering, which is why a plain number can be compared between
    // them.
    static const Target& TargetAt(int t) {
        return (*database)->Targets()[static_cast<std::size_t>(t)];
    }
    // The mean distance in frame pixels between the corners found and those the true map gives.
    // The picture's size must be that of the target named in the truth, since the map starts from
    // its pixels.
    static float Error(const std::array<Point2, 4>& corners, const testset::Truth& truth) {
        const Target& target = TargetAt(truth.Target);
        return testset::MeanCornerError(corners, truth.Map, target.Picture.Width,
                                        target.Picture.Height);
    }
    // A detection carries a map and no corners, so its corners are worked out first and then
    // measured as above.
    static float Error(const Detection& d, const testset::Truth& truth) {
        const Target& target = TargetAt(truth.Target);
        return Error(MapCorners(d.Map, target.Picture.Width, target.Picture.Height), truth);
    }

    static testset::SceneRenderer* renderer;
    static std::shared_ptr<const TargetDatabase>* database;
};

testset::SceneRenderer* TargetTrackerTest::renderer = nullptr;
std::shared_ptr<const TargetDatabase>* TargetTrackerTest::database = nullptr;

TEST_F(TargetTrackerTest, NearPrintsAreFoundInNearlyEveryFrameWhereTheyAre) {
    const TargetDetector detector(**database);
    int near = 0, found = 0;
    std::vector<std::string> missed;
    for (const testset::Still& still : testset::StillShots(*renderer, 14, 9)) {
        // Shots that are small in the frame or tilted by more than 45 degrees are left out before
        // counting, so they neither help nor hurt the share found.
        if (still.Scale < 0.45f || still.Tilt > 45) continue;
        ++near;
        const testset::Frame frame = renderer->Render(still.Scene);
        const std::vector<Detection> detections = detector.Detect(frame.Image, 0);
        // A frame counts as found when at least one detection names the right target and lies
        // within 5 pixels on average.
        const bool right =
            std::any_of(detections.begin(), detections.end(), [&](const Detection& d) {
                return d.Target == still.Target && Error(d, frame.Targets[0]) < 5;
            });
        if (right)
            ++found;
        else
            missed.push_back(TargetAt(still.Target).Name + " " + still.Kind + " scale " +
                             std::to_string(still.Scale) + " tilt " + std::to_string(still.Tilt));
        // Whatever is found is where the print is: no other target, no wrong place.
        for (const Detection& d : detections) {
            EXPECT_EQ(d.Target, still.Target);
            EXPECT_LT(Error(d, frame.Targets[0]), 5) << TargetAt(d.Target).Name;
        }
    }
    // At least 16 near shots must remain, or the share below would say little. The limit is
    // rounded down: with 16 shots, 16 * 9 / 10 = 14 have to be found. The names of the missed ones
    // are printed on failure.
    ASSERT_GT(near, 15);
    EXPECT_GE(found, near * 9 / 10) << testing::PrintToString(missed);
}

TEST_F(TargetTrackerTest, FramesWithoutATargetGiveNoDetection) {
    const TargetDetector detector(**database);
    for (const testset::Shot& shot : testset::EmptyShots(*renderer, 24, 31))
        EXPECT_TRUE(detector.Detect(renderer->Render(shot).Image, 0).empty())
            << "room " << shot.Seed << " with " << shot.Pictures.size() << " posters";
}

TEST_F(TargetTrackerTest, SequencesAreHeldWithinAboutAPixel) {
    for (const std::string& kind : {std::string("handheld"), std::string("walkin")}) {
        // The two kinds of movement are run on different targets, 0 and 2, and the states are read
        // at the same index.
        const int t = kind == "handheld" ? 0 : 2;
        InlineTracking tracking(*database, CameraModel{});
        std::vector<float> errors;
        std::vector<TrackingStatus> statuses;
        for (const testset::Frame& f : testset::Sequence(*renderer, kind, t, 45, 5)) {
            const TargetState& s =
                tracking.Track(f.Image, f.Seconds, f.Attitude)[static_cast<std::size_t>(t)];
            statuses.push_back(s.Status);
            // Only followed frames are measured; the frame of the detection itself does not count
            // towards the errors.
            if (s.Status == TrackingStatus::TRACKED)
                errors.push_back(Error(s.Corners, f.Targets[0]));
        }
        // Found on the first frame, then held on every other.
        const auto first = std::find(statuses.begin(), statuses.end(), TrackingStatus::DETECTED);
        ASSERT_NE(first, statuses.end()) << kind;
        // The first detection may come as late as the third frame. From the frame after it, a
        // single status other than TRACKED fails the test.
        EXPECT_LE(first - statuses.begin(), 2) << kind;
        EXPECT_TRUE(std::all_of(first + 1, statuses.end(), [](TrackingStatus s) {
            return s == TrackingStatus::TRACKED;
        })) << kind;
        // Sorted, the middle element is the median and the last one the worst. The median must
        // stay under one pixel, while a single frame may be off by up to three.
        std::sort(errors.begin(), errors.end());
        ASSERT_FALSE(errors.empty()) << kind;
        EXPECT_LT(errors[errors.size() / 2], 1.0f) << kind;
        EXPECT_LT(errors.back(), 3.0f) << kind;
    }
}

TEST_F(TargetTrackerTest, AFastPanIsHeldThroughItsBlur) {
    // Swept past the print and back at up to 40 pixels a frame, the picture smeared: once
    // found, the print is never lost, and held by the picture in most frames.
    InlineTracking tracking(*database, CameraModel{});
    std::vector<float> errors;
    int frames = 0, found = -1;
    for (const testset::Frame& f : testset::Sequence(*renderer, "fastpan", 3, 45, 6)) {
        const TargetState& s = tracking.Track(f.Image, f.Seconds, f.Attitude)[3];
        // Remembers the index of the first detection only. Frames before it are not judged, and
        // neither is that frame itself.
        if (found < 0 && s.Status == TrackingStatus::DETECTED) found = frames;
        if (found >= 0 && frames > found) {
            EXPECT_NE(s.Status, TrackingStatus::NO_POSE) << "frame " << frames;
            if (s.Status == TrackingStatus::TRACKED)
                errors.push_back(Error(s.Corners, f.Targets[0]));
        }
        ++frames;
    }
    ASSERT_GE(found, 0);
    // The frames that are not TRACKED may be held in another way, as long as they have a pose. If
    // the print is found at frame 0 of 45, at least 45 * 4 / 5 = 36 frames must be followed in the
    // picture.
    EXPECT_GE(errors.size(), static_cast<std::size_t>((frames - found) * 4 / 5));
    std::sort(errors.begin(), errors.end());
    ASSERT_FALSE(errors.empty());
    EXPECT_LT(errors[errors.size() / 2], 1.0f);
}

TEST_F(TargetTrackerTest, ALateDetectionIsCarriedToThePresent) {
    const std::vector<testset::Frame> frames = testset::Sequence(*renderer, "handheld", 1, 12, 8);
    const TargetDetector detector(**database);
    TargetTracker tracker(*database, CameraModel{});
    // The detection of frame 2 comes back while frame 7 is the newest, as from a worker.
    std::vector<Detection> made;
    for (int n = 0; n < 12; ++n) {
        const testset::Frame& f = frames[static_cast<std::size_t>(n)];
        // The detector is told the frame's number, and the detection carries it along. The tracker
        // needs that number to know which past frame the place belongs to.
        if (n == 2) made = detector.Detect(f.Image, n);
        // Handed over before frame 8 is tracked, so the target must be followed from frame 2 up to
        // the present within that one call. It is reported as DETECTED there and as TRACKED from
        // the next frame on.
        if (n == 8) tracker.AddDetections(made);
        const TargetState& s = tracker.Track(f.Image, n, f.Seconds, f.Attitude)[1];
        const TrackingStatus expected = n < 8    ? TrackingStatus::NO_POSE
                                        : n == 8 ? TrackingStatus::DETECTED
                                                 : TrackingStatus::TRACKED;
        EXPECT_EQ(s.Status, expected) << n;
        // The place is measured against the truth of the present frame. A detection passed on as
        // it was made would show the print where it hung six frames earlier.
        if (n >= 8) {
            EXPECT_LT(Error(s.Corners, f.Targets[0]), 1.5f) << n;
        }
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Frame, 2);
    // One older than the frames kept is dropped.
    TargetTracker forgetful(*database, CameraModel{}, TrackerOptions{.KeptFrames = 3});
    // With three frames kept, frame 2 is long gone when its detection arrives before frame 8.
    // There is nothing left to follow it from, so target 1 still has no pose at the end.
    for (int n = 0; n < 12; ++n) {
        if (n == 8) forgetful.AddDetections(made);
        forgetful.Track(frames[static_cast<std::size_t>(n)].Image, n,
                        frames[static_cast<std::size_t>(n)].Seconds, {1, 0, 0, 0});
    }
    EXPECT_EQ(forgetful.States()[1].Status, TrackingStatus::NO_POSE);
}

TEST_F(TargetTrackerTest, ALostTargetIsHeldByTheGyroscopeForAWhile) {
    const std::vector<testset::Frame> frames = testset::Sequence(*renderer, "handheld", 0, 10, 2);
    InlineTracking tracking(*database, CameraModel{});
    for (const testset::Frame& f : frames) tracking.Track(f.Image, f.Seconds, f.Attitude);
    ASSERT_EQ(tracking.Tracker().States()[0].Status, TrackingStatus::TRACKED);
    // A copy, because the states change with the next frames and the corners are compared further
    // down.
    const std::array<Point2, 4> held = tracking.Tracker().States()[0].Corners;
    // The print leaves the picture (an empty room) while the phone turns 5 degrees right.
    const testset::Frame empty = renderer->Render(testset::EmptyShots(*renderer, 1, 3)[0]);
    const glm::quat start = frames.back().Attitude;
    const glm::quat turned = start * glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 1, 0));
    const double lost = frames.back().Seconds + 1 / 30.0;
    // The first empty frame comes a thirtieth of a second after the last good one, with the phone
    // held still. The second comes half a second later with the phone turned, so the shift of the
    // corners can only come from the attitude.
    const TargetState& s = tracking.Track(empty.Image, lost, start)[0];
    EXPECT_EQ(s.Status, TrackingStatus::EXTENDED_TRACKED);
    const TargetState& moved = tracking.Track(empty.Image, lost + 0.5, turned)[0];
    EXPECT_EQ(moved.Status, TrackingStatus::EXTENDED_TRACKED);
    // Turned right, the held print moves left by about f tan(5 degrees).
    EXPECT_NEAR(held[0].X - moved.Corners[0].X, CameraModel{}.Focal() * std::tan(glm::radians(5.0)),
                8.0);
    // Holding has a time limit: the target still has its pose half a second after the first empty
    // frame and has lost it 1.6 seconds after.
    EXPECT_EQ(tracking.Track(empty.Image, lost + 1.6, turned)[0].Status, TrackingStatus::NO_POSE);
}

TEST_F(TargetTrackerTest, ACameraThatChangesItsSizeStartsAgain) {
    const std::vector<testset::Frame> frames = testset::Sequence(*renderer, "handheld", 0, 3, 4);
    InlineTracking tracking(*database, CameraModel{});
    for (const testset::Frame& f : frames) tracking.Track(f.Image, f.Seconds, f.Attitude);
    ASSERT_EQ(tracking.Tracker().States()[0].Status, TrackingStatus::TRACKED);
    // An empty frame is no picture at all: nothing changes.
    EXPECT_EQ(tracking.Track(GreyImage{}, 0.2).front().Status, TrackingStatus::TRACKED);
    // The phone turned: the frames come portrait, and nothing held in landscape is kept (the
    // print in the new frame may be found afresh, not followed).
    const GreyImage portrait = Resize(frames.back().Image, 360, 480);
    const TrackingStatus after = tracking.Track(portrait, 0.25).front().Status;
    EXPECT_TRUE(after == TrackingStatus::NO_POSE || after == TrackingStatus::DETECTED)
        << TrackingStatusName(after);
    // The camera takes over the width of the new frames but keeps its field of view. That angle is
    // measured across the long side, whichever way the phone is held.
    EXPECT_EQ(tracking.Tracker().Camera().Width, 360);
    EXPECT_EQ(tracking.Tracker().Camera().FieldOfViewDegrees, CameraModel{}.FieldOfViewDegrees);
}

TEST_F(TargetTrackerTest, SeveralTargetsAreFoundAndHeldAtOnce) {
    testset::Shot shot;
    shot.Seed = 12;
    shot.Look.Noise = 2;
    // The first number of a placement is the distance and the second the place across, negative to
    // the left. The checks at the end of the test read both back from the poses.
    shot.Pictures.push_back({0, {0.75f, -0.45f, 0.0f, 10, 0, 0}});
    shot.Pictures.push_back({1, {0.8f, 0.45f, 0.1f, 20, 90, 5}});
    const testset::Frame frame = renderer->Render(shot);
    InlineTracking tracking(*database, CameraModel{});
    // The same picture is shown three times, a thirtieth of a second apart: time to find both
    // prints and then to follow them. The two targets that are not in the room must stay without a
    // pose.
    for (int n = 0; n < 3; ++n) tracking.Track(frame.Image, n / 30.0);
    const std::vector<TargetState>& states = tracking.Tracker().States();
    EXPECT_EQ(states[0].Status, TrackingStatus::TRACKED);
    EXPECT_EQ(states[1].Status, TrackingStatus::TRACKED);
    EXPECT_EQ(states[2].Status, TrackingStatus::NO_POSE);
    EXPECT_EQ(states[3].Status, TrackingStatus::NO_POSE);
    for (const testset::Truth& truth : frame.Targets)
        EXPECT_LT(Error(states[static_cast<std::size_t>(truth.Target)].Corners, truth), 1.0f)
            << TargetAt(truth.Target).Name;
    // The pose puts each print where it hangs, about as far as it was placed.
    EXPECT_NEAR(states[0].RawPose.Position.z, 0.75f, 0.02f);
    EXPECT_LT(states[0].RawPose.Position.x, 0.0f);
    EXPECT_GT(states[1].RawPose.Position.x, 0.0f);
}

}  // namespace
