/*
 * Runs the game's start-up and checks that on Android the packaged dataset files are copied into
 * the data folder before the main scene loads, and that other platforms load it directly without
 * touching the disk. A scene-loaded handler notes scene names and the copy's log lines, which ties
 * the end of the copy to the arrival of the main scene. The platform, the existing files and the
 * asset path have to be arranged before StartGame, since start-up acts on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Folders.h"
#include "game/app/ObbExtractor.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;
using game::ObbExtractor;

namespace {

// A file that can't be opened gives an empty string. Two missing files would thus compare equal,
// which is why the first test asserts that the packaged one is not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk when the
// function returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ObbExtractorTest : public testing_support::GameWorld {
protected:
    void SetUp() override {
        Device().Platform = engine::RuntimePlatform::ANDROID;
        // What the copy did and when the main scene came, in one order.
        Log.Clear();
        // Each scene load scans the whole log again. A copy line written before StartUp loaded
        // would be collected twice, so finding exactly two lines also places the copying between
        // the two scenes.
        Engine().SceneLoaded().Subscribe([this](engine::Scene& scene) {
            events.push_back("loaded " + scene.Name());
            for (auto& line : Log.Lines())
                if (line.Text.find("Failure!!") != std::string::npos ||
                    line.Text.find("File successfully saved") != std::string::npos)
                    logBeforeMain.push_back(line.Text);
        });
    }
    fs::path Packaged(const char* file) const {
        return fs::path(engine::AppFolders().StreamingAssetsPath()) / ObbExtractor::DATASET_FOLDER /
               file;
    }
    fs::path Copy(const char* file) const {
        return DataFolder() / ObbExtractor::DATASET_FOLDER / file;
    }
    bool MainLoaded() const { return !events.empty() && events.back() == "loaded Main"; }
    void RunStartUp() {
        StartGame();
        ASSERT_TRUE(StepUntil([this] { return MainLoaded(); }));
        StepFrames(2);
    }

    std::vector<std::string> events;
    std::vector<std::string> logBeforeMain;
};

TEST_F(ObbExtractorTest, AndroidCopiesBothFilesIntoANewFolderThenLoadsTheMainScene) {
    ASSERT_FALSE(fs::exists(DataFolder() / ObbExtractor::DATASET_FOLDER));
    RunStartUp();
    for (const char* file : ObbExtractor::DATASET_FILES) {
        SCOPED_TRACE(file);
        std::string packaged = ReadFile(Packaged(file));
        ASSERT_FALSE(packaged.empty());
        EXPECT_EQ(ReadFile(Copy(file)), packaged);
    }
    EXPECT_EQ(logBeforeMain,
              (std::vector<std::string>{
                  "File successfully saved at: " + Copy("RavokDatabase.dat").string(),
                  "File successfully saved at: " + Copy("RavokDatabase.xml").string()}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded StartUp", "loaded Main"}));
}

TEST_F(ObbExtractorTest, ASecondStartOverwritesBothCopiesAndLoadsTheMainSceneOnce) {
    // Both stale texts differ from the packaged files, so equality afterwards proves that they
    // were replaced.
    WriteFile(Copy("RavokDatabase.dat"), "stale");
    WriteFile(Copy("RavokDatabase.xml"), "<stale/>");
    RunStartUp();
    for (const char* file : ObbExtractor::DATASET_FILES)
        EXPECT_EQ(ReadFile(Copy(file)), ReadFile(Packaged(file)));
    EXPECT_EQ(logBeforeMain.size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded StartUp", "loaded Main"}));
}

TEST_F(ObbExtractorTest, OtherPlatformsLoadTheMainSceneAtOnceAndTouchNoFile) {
    for (auto platform : {engine::RuntimePlatform::LINUX_PLAYER, engine::RuntimePlatform::IPHONE}) {
        // The restart ends the subscription made in SetUp, so a new one is added; with both alive
        // each scene would be listed twice.
        RestartGame();
        events.clear();
        Engine().SceneLoaded().Subscribe(
            [this](engine::Scene& scene) { events.push_back("loaded " + scene.Name()); });
        Device().Platform = platform;
        StartGame();
        // A single frame is enough here, as there is no copy to wait for.
        StepFrames(1);
        EXPECT_EQ(events, (std::vector<std::string>{"loaded StartUp", "loaded Main"}));
        EXPECT_FALSE(fs::exists(DataFolder() / ObbExtractor::DATASET_FOLDER));
    }
}

// Whatever goes wrong with the copy, the game still reaches its main scene, and nothing good
// is replaced by a failed read.
TEST_F(ObbExtractorTest, FailuresAreLoggedAndTheMainSceneStillLoads) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        const char* Error;
        const char* KeptCopy;  // what the .dat copy holds afterwards, when it is checked
    };
    // Each case blocks a different step: a plain file sits where the folder should be created, the
    // asset path leads nowhere, or a folder occupies the name of the .xml copy. The second also
    // puts an earlier .dat copy in place, which must survive the failed read.
    const Case cases[] = {
        {"the dataset folder is a file",
         [this] { WriteFile(DataFolder() / ObbExtractor::DATASET_FOLDER, "in the way"); },
         "Failure!! - Could not create the folder", nullptr},
        {"the packaged files are missing",
         [this] {
             WriteFile(Copy("RavokDatabase.dat"), "earlier copy");
             engine::AppFolders().SetStreamingAssetsPath(DataFolder() / "nothing-here");
         },
         "Failure!! - Could not read ", "earlier copy"},
        {"a copy cannot be replaced", [this] { fs::create_directories(Copy("RavokDatabase.xml")); },
         "Failure!! - Could not write file at: ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartGame();
        // Clears what the case before left behind, be it a file or a folder, and the next line
        // restores the asset path that the second case redirects.
        fs::remove_all(DataFolder() / ObbExtractor::DATASET_FOLDER);
        engine::AppFolders().SetStreamingAssetsPath(engine::Folders::DefaultStreamingAssetsPath());
        events.clear();
        logBeforeMain.clear();
        // Run by hand because the restart dropped the handler. Arrange comes after it and before
        // start-up, so the obstacle is in place when the copy begins.
        SetUp();
        c.Arrange();
        RunStartUp();
        EXPECT_EQ(events, (std::vector<std::string>{"loaded StartUp", "loaded Main"}));
        EXPECT_TRUE(Log.Contains(c.Error)) << testing::PrintToString(Log.All());
        if (c.KeptCopy) {
            EXPECT_EQ(ReadFile(Copy("RavokDatabase.dat")), c.KeptCopy);
        }
    }
}

}  // namespace
