#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/storage/FileSystem.h"
#include "game/common/ShownPictures.h"

namespace {

using game::ShownPicture;
using game::ShownPictures;

// A picture is decoded at the size its place has on the phone's screen held upright, and a PNG
// taken up to its place at twice the reference screen.
TEST(ShownPicturesTest, APlaceIsMeasuredOnTheUprightScreen) {
    struct Case {
        int ScreenWidth, ScreenHeight;
        int Width, Height;  // the thumbnail's place in pixels
    } cases[] = {
        {1080, 1920, 700, 500},  // the reference screen
        {1920, 1080, 700, 500},  // the same phone turned on its side
        {1440, 3200, 934, 667},  // a tall phone: its width decides
        {540, 960, 350, 250},
    };
    for (const Case& c : cases) {
        auto device = std::make_unique<engine::DeviceInfo>();
        device->ScreenWidth = c.ScreenWidth;
        device->ScreenHeight = c.ScreenHeight;
        engine::Services::Set(std::move(device));
        const engine::PictureFit fit = ShownPictures::THUMBNAIL.OnThisScreen();
        EXPECT_EQ(fit.Width, c.Width) << c.ScreenWidth << "x" << c.ScreenHeight;
        EXPECT_EQ(fit.Height, c.Height) << c.ScreenWidth << "x" << c.ScreenHeight;
        EXPECT_EQ(fit.PngMaxWidth, 1400);
        EXPECT_EQ(fit.PngMaxHeight, 1000);
    }
    engine::Services::Remove<engine::DeviceInfo>();
}

// The event's data checker refuses pictures over the same bounds (eventserver/php/event-data.php
// writes them down for PHP).
TEST(ShownPicturesTest, TheDataCheckerRefusesPicturesOverTheSameBounds) {
    const std::filesystem::path checker =
        std::filesystem::path(__FILE__).parent_path() / "../../../eventserver/php/event-data.php";
    std::optional<std::string> text = engine::FileSystem::ReadAllText(checker);
    ASSERT_TRUE(text) << checker;
    struct Bound {
        const char* Constant;
        ShownPicture Place;
    } bounds[] = {{"RAVOK_THUMBNAIL_MAX", ShownPictures::THUMBNAIL},
                  {"RAVOK_BANNER_MAX", ShownPictures::BANNER}};
    for (const Bound& bound : bounds) {
        std::smatch found;
        const std::regex written(std::string("const ") + bound.Constant +
                                 R"(\s*=\s*array\(\s*(\d+),\s*(\d+)\s*\))");
        ASSERT_TRUE(std::regex_search(*text, found, written)) << bound.Constant;
        EXPECT_EQ(std::stoi(found[1]), bound.Place.Width * ShownPicture::LARGEST_SCALE)
            << bound.Constant;
        EXPECT_EQ(std::stoi(found[2]), bound.Place.Height * ShownPicture::LARGEST_SCALE)
            << bound.Constant;
    }
}

}  // namespace
