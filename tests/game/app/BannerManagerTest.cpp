/*
 * Checks how the banner manager loads the picture of a near destination, first in a small scene
 * built here and then in the game's main scene. The tests set the near destination by hand, with a
 * banner text that is usually a path in the data folder, and step the game until IsBannerLoaded is
 * set. That flag says the attempt is over, not that a picture came: a missing or broken file sets
 * it too, so the texture is checked as well. A manager makes one attempt only, so trying another
 * file needs a restarted game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/app/BannerManager.h"
#include "game/geo/DestinationController.h"
#include "support/GameWorld.h"

using game::BannerManager;
using game::DestinationController;

namespace {

// A banner manager beside the destination controller, its picture element hidden as on the
// banner screen, and banner files in the game's data folder.
class BannerManagerTest : public testing_support::GameWorld {
protected:
    // Also called again by a test after RestartGame, to build the scene anew and get a fresh
    // manager.
    void SetUp() override {
        int index = Engine().Scenes().Add("Banner", [](engine::Scene& scene) {
            scene.CreateObject("DestinationController").AddComponent<DestinationController>();
            engine::GameObject& screen = scene.CreateObject("BannerScreen");
            screen.AddComponent<BannerManager>();
            engine::GameObject& panel = screen.AddChild("Panel");
            panel.AddChild("BannerImage").AddComponent<engine::RawImage>();
            panel.SetActive(false);
        });
        // The width of 6 is what the tests recognise this banner by.
        engine::Texture picture("banner", 6, 3);
        WriteFile("banner.png", picture.EncodeToPNG());
        // Plain text under a .png name: the file exists and can be read, but it cannot be decoded
        // as a picture.
        std::string text = "no picture";
        WriteFile("broken.png", std::vector<uint8_t>(text.begin(), text.end()));
        Engine().Start(index);
        StepFrames(1);
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Needed before the first write; it does nothing when the folder is already there.
        std::filesystem::create_directories(DataFolder());
        engine::FileSystem::WriteAllBytes(DataFolder() / name, bytes);
    }

    BannerManager& Banner() { return *BannerManager::Instance; }
    // The picture sits below the inactive Panel, so the search has to include inactive objects,
    // which is what the true asks for.
    engine::RawImage& Picture() { return *Banner().GetComponentInChildren<engine::RawImage>(true); }
    void NearDestiny(const std::string& banner) {
        auto destination = std::make_shared<game::Destination>();
        destination->Name = "Shopping";
        destination->Banner = banner;
        DestinationController::Instance->NearDestiny = destination;
    }
    // False means the limit ran out with the attempt still open, as it would when no destination
    // is near.
    bool Finishes() {
        return StepUntil([&] { return Banner().IsBannerLoaded; }, 5);
    }
};

TEST_F(BannerManagerTest, WaitsForANearDestinationThenPutsItsBannerOnTheScreen) {
    // Three seconds without a destination must neither end the attempt nor use it up.
    StepSeconds(3);
    EXPECT_FALSE(Banner().IsBannerLoaded);
    EXPECT_FALSE(Picture().GetTexture());

    NearDestiny((DataFolder() / "banner.png").string());
    ASSERT_TRUE(Finishes());
    ASSERT_TRUE(Picture().GetTexture());
    EXPECT_EQ(Picture().GetTexture()->Width(), 6);

    // One attempt per manager: a later near destination brings no other banner.
    NearDestiny((DataFolder() / "broken.png").string());
    StepSeconds(1);
    EXPECT_EQ(Picture().GetTexture()->Width(), 6);
    // Decoding broken.png would log a line with this tag, so its absence shows that the second
    // file was not tried at all.
    EXPECT_FALSE(Log.Contains("[Texture]"));
}

TEST_F(BannerManagerTest, AFailedBannerIsLoggedAndTheMenuMayStillShowTheScreen) {
    struct Case {
        const char* File;
        const char* Line;
    };
    // A missing file is recognised in the log by its name, a file that cannot be decoded by the
    // texture's tag.
    const Case cases[] = {{"missing.png", "missing.png"}, {"broken.png", "[Texture]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        RestartGame();
        SetUp();
        // Lines from the start or the case before must not satisfy the search below.
        Log.Clear();
        NearDestiny((DataFolder() / c.File).string());
        ASSERT_TRUE(Finishes());
        EXPECT_FALSE(Picture().GetTexture());
        EXPECT_TRUE(Log.Contains(c.Line));
    }
}

TEST_F(BannerManagerTest, ABannerTextWithoutADotNamesNoPictureAndNeverFinishes) {
    NearDestiny("no-banner");
    // The flag is not expected to come, so the test steps a fixed time instead of waiting for it.
    StepSeconds(3);
    EXPECT_FALSE(Banner().IsBannerLoaded);
}

// The banner screen of the main scene: the game's event art in the frame until the event's
// banner has arrived, and when it cannot be had.
class BannerScreenTest : public testing_support::GameWorld {};

TEST_F(BannerScreenTest, TheFrameShowsTheGamesEventArtUnlessTheEventsBannerArrived) {
    engine::Texture picture("banner", 6, 3);
    std::filesystem::create_directories(DataFolder());
    engine::FileSystem::WriteAllBytes(DataFolder() / "banner.png", picture.EncodeToPNG());
    for (const char* file : {"missing.png", "banner.png"}) {
        SCOPED_TRACE(file);
        RestartGame();
        StartGame();
        StepFrames(2);
        DestinationController& destinations = *DestinationController::Instance;
        // Keeps the tracker from replacing the destination set by hand below.
        destinations.SetKeepTracking(false);
        auto destination = std::make_shared<game::Destination>();
        destination->Banner = (DataFolder() / file).string();
        destinations.NearDestiny = destination;
        ASSERT_TRUE(StepUntil([] { return BannerManager::Instance->IsBannerLoaded; }, 5));
        const engine::RawImage& banner = *BannerManager::Instance->Image;
        // The screen is hidden: its frame is found through the banner's picture.
        const engine::GameObject* frame = banner.Owner().Parent();
        ASSERT_TRUE(frame && frame->Name == "BannerFrame");
        const auto* art = frame->GetComponent<engine::Image>();
        ASSERT_TRUE(art && art->GetSprite());
        EXPECT_EQ(art->GetSprite()->Name(), "banner_event");
        // Picture and art change places: for missing.png the picture is off and the art on, for
        // banner.png the picture is on and the art off.
        const bool arrived = std::string(file) == "banner.png";
        EXPECT_EQ(banner.Enabled(), arrived) << "no empty white frame over the art";
        EXPECT_EQ(banner.GetTexture() != nullptr, arrived);
        EXPECT_TRUE(banner.PreserveAspect()) << "a banner of another shape is not stretched";
        EXPECT_EQ(art->Enabled(), !arrived) << "the art gives way to the event's banner";
        Log.Errors();
    }
}

}  // namespace
