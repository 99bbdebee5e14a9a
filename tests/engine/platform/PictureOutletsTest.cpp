/*
 * Checks the two ways a picture leaves the game: saving it to the gallery and handing it to the
 * share sheet. Both write below the data folder, which the fixture places in a temporary folder,
 * and a set clock makes the gallery's file names predictable. Each test subscribes before it acts,
 * then compares what listeners heard with the paths returned or listed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/platform/GallerySaver.h"
#include "engine/platform/ShareSheet.h"
#include "engine/storage/Folders.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

class PictureOutletsTest : public testing_support::TestWorld {
protected:
    PictureOutletsTest() {
        engine::Services::Set(std::make_unique<engine::Folders>(root / "data"));
        engine::Services::Set(std::make_unique<engine::WallClock>())
            .Set(*engine::LocalDateTime::Parse("2026-12-23T10:11:12"));
    }

    // A member, so it exists before the constructor's body builds the data folder's path from it.
    testing_support::TempFolder root;
    engine::Texture picture{"Photo", 6, 4};
};

TEST_F(PictureOutletsTest, TheGalleryKeepsEveryPictureUnderItsTimeAsPng) {
    std::vector<std::filesystem::path> told;
    engine::Gallery().Saved().Subscribe([&](const std::filesystem::path& f) { told.push_back(f); });
    const std::filesystem::path first = engine::Gallery().SaveImageToGallery(picture);
    // The clock still shows the same second, so the name is already taken. The second picture gets
    // the suffix `_2` and the first file is not overwritten.
    const std::filesystem::path second = engine::Gallery().SaveImageToGallery(picture);
    EXPECT_EQ(first, root / "data" / "Gallery" / "IMG_20261223_101112.png");
    EXPECT_EQ(second, root / "data" / "Gallery" / "IMG_20261223_101112_2.png");
    EXPECT_EQ(told, (std::vector{first, second}));
    // Reads the suffixed file back, to show that it holds a complete picture and not just a
    // reserved name.
    auto stored = engine::Texture::LoadFile(second);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Width(), 6);
    EXPECT_EQ(stored->Height(), 4);
}

TEST_F(PictureOutletsTest, AGalleryThatCannotBeWrittenSaysSoAndTellsNoOne) {
    // A file where the folder should be.
    std::filesystem::create_directories(root / "data");
    { std::ofstream(root / "data" / "Gallery") << "x"; }
    int told = 0;
    engine::Gallery().Saved().Subscribe([&](const std::filesystem::path&) { ++told; });
    // Failure shows as an empty path, not as an exception. Listeners hear of finished files only,
    // so the count stays at 0.
    EXPECT_TRUE(engine::Gallery().SaveImageToGallery(picture).empty());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(Log.Contains("[Gallery] Cannot make the folder"));
    EXPECT_TRUE(Log.Contains("[FileSystem] Cannot create the folder"));
}

TEST_F(PictureOutletsTest, TheShareSheetHandsOnAPngAndKeepsItsList) {
    // The cast relies on the accessor supplying a `FolderShareSheet`, since the fixture installs
    // no share sheet.
    auto& sheet = static_cast<engine::FolderShareSheet&>(engine::Shares());
    std::vector<std::filesystem::path> told;
    sheet.SharedEvent().Subscribe([&](const std::filesystem::path& f) { told.push_back(f); });
    EXPECT_TRUE(sheet.Share(picture));
    // Stops the test if the list is empty, because the lines below read its first entry.
    ASSERT_EQ(sheet.Shared().size(), 1u);
    EXPECT_EQ(sheet.Shared()[0].parent_path(), root / "data" / "Shared");
    EXPECT_EQ(told, sheet.Shared());
    EXPECT_TRUE(std::filesystem::exists(sheet.Shared()[0]));
}

}  // namespace
