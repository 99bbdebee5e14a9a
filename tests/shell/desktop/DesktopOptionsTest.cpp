#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell/desktop/DesktopOptions.h"
#include "support/TempFolder.h"

namespace shell {
namespace {

// An empty result means a refusal, with the reason left in error.
std::optional<DesktopOptions> Parse(std::vector<std::string> args, std::string& error) {
    return ParseDesktopCommandLine(args, error);
}

TEST(DesktopOptionsTest, ReadsEveryOptionInBothForms) {
    std::string error;
    std::optional<DesktopOptions> options =
        Parse({"--data-dir", "data", "--device=phone.json", "--config", "server.json",
               "--at=-23.5,-46.25", "--scale", "0.5", "--camera", "cave.y4m", "--frames=30"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->DataDir, std::filesystem::path("data"));
    EXPECT_EQ(options->Device, std::filesystem::path("phone.json"));
    EXPECT_EQ(options->Config, std::filesystem::path("server.json"));
    EXPECT_DOUBLE_EQ(options->At.Latitude, -23.5);
    EXPECT_DOUBLE_EQ(options->At.Longitude, -46.25);
    EXPECT_EQ(options->Scale, 0.5f);
    EXPECT_EQ(options->Camera, std::filesystem::path("cave.y4m"));
    EXPECT_EQ(options->Frames, 30);
}

TEST(DesktopOptionsTest, WithoutArgumentsFitsTheWindowAndStandsOnTheDefaultPlace) {
    std::string error;
    std::optional<DesktopOptions> options = Parse({}, error);
    ASSERT_TRUE(options);
    // Scale and Frames stay empty rather than taking a number, so the caller can tell "not given"
    // from a given value. The place always has one, the default.
    EXPECT_FALSE(options->Scale);
    EXPECT_FALSE(options->Frames);
    EXPECT_DOUBLE_EQ(options->At.Latitude, DesktopOptions::DEFAULT_AT.Latitude);
    EXPECT_DOUBLE_EQ(options->At.Longitude, DesktopOptions::DEFAULT_AT.Longitude);
}

TEST(DesktopOptionsTest, RefusesMistakesSayingWhat) {
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    // The limits are tried from both sides: 0 is refused because the scale must be above it, 4.5
    // because it passes 4. "1x" starts as a number but has text left over, and the long run of
    // nines is more than 64 bits can hold.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown argument '--fullscreen'"},
        {{"map.json"}, "unknown argument 'map.json'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--device="}, "--device needs a value"},
        {{"--at", "-23.5"}, "--at wants LAT,LON"},
        {{"--at", "91,0"}, "--at wants LAT,LON"},
        {{"--at", "0,180.5"}, "--at wants LAT,LON"},
        {{"--at", "0,1,2"}, "--at wants LAT,LON"},
        {{"--at", "nan,0"}, "--at wants LAT,LON"},
        {{"--at", "0, 1"}, "--at wants LAT,LON"},
        {{"--scale", "0"}, "--scale wants a number above 0 and at most 4, not '0'"},
        {{"--scale", "4.5"}, "--scale wants a number above 0"},
        {{"--scale", "inf"}, "--scale wants a number above 0"},
        {{"--scale", "1x"}, "--scale wants a number above 0"},
        {{"--frames", "0"}, "--frames wants a whole number from 1"},
        {{"--frames", "2.5"}, "--frames wants a whole number from 1"},
        {{"--frames", "99999999999999999999"}, "--frames wants a whole number from 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.Args, error)) << c.Args[0];
        // Only a part of the message is looked for, so most rows give just its start. The row for
        // scale 0 also pins the upper limit and the quoted value.
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
}

TEST(DesktopOptionsTest, RefusesADataFolderThatIsAFile) {
    testing_support::TempFolder folder;
    // The stream lives in its own braces below, so the file is closed and on disk before the path
    // is parsed.
    const std::filesystem::path file = folder / "settings";
    { std::ofstream(file) << "x"; }
    std::string error;
    EXPECT_FALSE(Parse({"--data-dir", file.string()}, error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace shell
