// Where the AR kit's searches of camera frames run: at once, or on a thread of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/platform/TargetDetection.h"

namespace {

using engine::vision::Detection;
using engine::vision::GreyImage;

// A picture rich in corners: blocks of random greys.
GreyImage Blocks(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grey(0, 255);
    GreyImage picture(width, height);
    const int block = 8;
    std::vector<std::uint8_t> greys(
        static_cast<size_t>((width / block + 1) * (height / block + 1)));
    for (auto& g : greys) g = static_cast<std::uint8_t>(grey(random));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Row(y)[x] =
                greys[static_cast<size_t>((y / block) * (width / block + 1) + x / block)];
    return picture;
}

// A 640x480 frame with the print pasted at (120, 90) over a plain grey wall.
GreyImage FrameWith(const GreyImage& print) {
    GreyImage frame(640, 480);
    for (auto& p : frame.Pixels) p = 128;
    for (int y = 0; y < print.Height; ++y)
        for (int x = 0; x < print.Width; ++x) frame.Row(90 + y)[120 + x] = print.At(x, y);
    return frame;
}

class TargetDetectionTest : public ::testing::Test {
protected:
    TargetDetectionTest() : print(Blocks(300, 220, 5)), frame(FrameWith(print)) {
        std::vector<engine::vision::TargetPicture> pictures;
        pictures.push_back({"Blocks", 0.3f, 0.22f, print});
        database = std::make_shared<const engine::vision::TargetDatabase>(std::move(pictures));
    }

    // Waits (real time) until the search is answered; false after ten seconds.
    static bool Answered(const engine::TargetDetection& detection) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (detection.Busy()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    GreyImage print;
    GreyImage frame;
    std::shared_ptr<const engine::vision::TargetDatabase> database;
};

TEST_F(TargetDetectionTest, AThreadFindsWhatASearchAtOnceFindsTaggedWithItsFrame) {
    engine::InlineDetection atOnce;
    atOnce.Prepare(database);
    atOnce.Start(frame, 7, engine::vision::ALL_TARGETS);
    const std::vector<Detection> expected = atOnce.Take();
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(expected[0].Frame, 7);
    EXPECT_TRUE(atOnce.Take().empty()) << "taken once";

    engine::ThreadedDetection threaded;
    threaded.Prepare(database);
    threaded.Start(frame, 7, engine::vision::ALL_TARGETS);
    // A frame that comes while one is searched is not searched.
    threaded.Start(frame, 8, engine::vision::ALL_TARGETS);
    ASSERT_TRUE(Answered(threaded));
    const std::vector<Detection> found = threaded.Take();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Frame, 7);
    EXPECT_EQ(found[0].Target, expected[0].Target);
    EXPECT_EQ(found[0].Inliers, expected[0].Inliers);

    // Targets not wanted are not looked for.
    threaded.Start(frame, 9, 0);
    ASSERT_TRUE(Answered(threaded));
    EXPECT_TRUE(threaded.Take().empty());
}

TEST_F(TargetDetectionTest, AThreadEndsWithASearchUnderWayAndStartsAgainForANewDatabase) {
    {
        engine::ThreadedDetection threaded;
        threaded.Prepare(database);
        threaded.Start(frame, 1, engine::vision::ALL_TARGETS);
    }  // it waits for the search and ends
    engine::ThreadedDetection threaded;
    threaded.Prepare(database);
    threaded.Start(frame, 1, engine::vision::ALL_TARGETS);
    threaded.Prepare(database);  // a new game's kit: what the last search found is dropped
    threaded.Start(frame, 2, engine::vision::ALL_TARGETS);
    ASSERT_TRUE(Answered(threaded));
    const std::vector<Detection> found = threaded.Take();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Frame, 2);
}

}  // namespace
