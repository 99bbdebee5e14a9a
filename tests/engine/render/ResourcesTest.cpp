/*
 * Exercises loading of pictures and texts by path below a temporary resources root, checking
 * returned objects and logged lines together. Each test writes its own files through the fixture's
 * folder, asks Resources for them without the extension, and compares names, sizes or shared
 * pointers. Several tests depend on who still holds an asset, because loaded assets are shared and
 * only unheld ones are unloaded. The root and the texture limit are process-wide; the folder's
 * destructor puts the root back and sets the limit to 0, so a test may end with another limit set.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/render/QualitySettings.h"
#include "engine/render/ResourceFolder.h"
#include "engine/render/Resources.h"
#include "support/TestWorld.h"

namespace {

using engine::Resources;
using engine::Sprite;
using engine::TextAsset;
using engine::Texture;

class ResourcesTest : public ::testing::Test {
protected:
    // Declared before the log, so the root is already redirected when the capture begins, and the
    // capture has ended when the root goes back.
    testing_support::ResourceFolder folder;
    testing_support::LogCapture log;
};

TEST_F(ResourcesTest, PicturesLoadByPathWithoutExtensionAsATextureAndACoveringSprite) {
    folder.WritePicture("Sprites/1x/Icons/tick.png", 6, 4);
    auto texture = Resources::Load<Texture>("Sprites/1x/Icons/tick");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Name, "tick");
    EXPECT_EQ(texture->Width(), 6);
    auto sprite = Resources::Load<Sprite>("Sprites/1x/Icons/tick");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "tick");
    // Compares pointers: the sprite must use the texture loaded above, not a second copy of the
    // same file.
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->GetRect(), (engine::Rect{0, 0, 6, 4}));
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/1x/Icons/tick"), sprite) << "loaded once, shared";
}

TEST_F(ResourcesTest, LoadAllTakesThePictureAtAPathOrEveryPictureBelowAFolder) {
    folder.WritePicture("Sprites/2x/Icons/tick.png", 2, 2);
    folder.WritePicture("Sprites/2x/Icons/error.png", 2, 2);
    folder.WritePicture("Sprites/2x/Buttons/ok.png", 2, 2);
    // Lies among the pictures to show that a folder listing passes over files of other types.
    folder.WriteText("Sprites/2x/Icons/notes.txt", "not a picture");

    auto one = Resources::LoadAll<Sprite>("Sprites/2x/Icons/tick");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->Name(), "tick");

    std::vector<std::string> names;
    for (auto& sprite : Resources::LoadAll<Sprite>("Sprites/2x")) names.push_back(sprite->Name());
    // The order follows the paths: Buttons/ok, Icons/error, Icons/tick. It is neither the order of
    // writing (tick, error, ok) nor that of the bare names (error, ok, tick).
    EXPECT_EQ(names, (std::vector<std::string>{"ok", "error", "tick"}));
}

TEST_F(ResourcesTest, TextFilesLoadAsTextAssets) {
    folder.WriteText("ResourceDB.json", "{\"items\": []}");
    auto text = Resources::Load<TextAsset>("ResourceDB");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Name, "ResourceDB");
    EXPECT_EQ(text->Text, "{\"items\": []}");
}

TEST_F(ResourcesTest, MissingAssetsAndPathsLeavingTheFolderGiveNothingWithALine) {
    folder.WritePicture("Sprites/tick.png", 2, 2);
    EXPECT_EQ(Resources::Load<Texture>("Sprites/cross"), nullptr);
    EXPECT_TRUE(Resources::LoadAll<Sprite>("Nowhere").empty());
    EXPECT_EQ(Resources::Load<TextAsset>("Sprites/tick"), nullptr) << "a picture is no text";
    // One line for each of the three misses above, the empty folder listing and the wrong type
    // included.
    EXPECT_EQ(log.Count("[Resources] Nothing at"), 3u);

    // Covers a parent step at the start, one in the middle, an absolute path and an empty part.
    // The last would name the existing picture if double slashes were collapsed, so it must be
    // refused by its form. Refusals have their own log line, apart from that of missing assets.
    for (const char* escaping :
         {"../tick", "Sprites/../../etc/passwd", "/etc/passwd", "Sprites//tick"})
        EXPECT_EQ(Resources::Load<Texture>(escaping), nullptr) << escaping;
    EXPECT_EQ(log.Count("[Resources] Refused path"), 4u);
}

TEST_F(ResourcesTest, TheMasterTextureLimitHalvesTexturesAsTheyAreLoaded) {
    struct Case {
        int Limit;
        int Width;
        int Height;
    };
    folder.WritePicture("big.png", 8, 4);
    folder.WritePicture("dot.png", 2, 2);
    // Each step of the limit halves both sides once more: 8x4 stays whole at 0, becomes 4x2 at 1
    // and 2x1 at 2. The same path is loaded each time, so an asset loaded under one limit must not
    // answer for another.
    for (Case c : {Case{0, 8, 4}, Case{1, 4, 2}, Case{2, 2, 1}}) {
        engine::QualitySettings::SetMasterTextureLimit(c.Limit);
        auto texture = Resources::Load<Texture>("big");
        EXPECT_EQ(texture->Width(), c.Width) << "limit " << c.Limit;
        EXPECT_EQ(texture->Height(), c.Height) << "limit " << c.Limit;
        // The sprite's rectangle is in pixels of the reduced texture, so it shrinks along with it.
        EXPECT_EQ(Resources::Load<Sprite>("big")->GetRect().Width, c.Width);
    }
    // The limit is still 2 from the last case: halving 2 twice would give 0, and the width is held
    // at 1.
    EXPECT_EQ(Resources::Load<Texture>("dot")->Width(), 1) << "never below one pixel";
}

TEST_F(ResourcesTest, ALimitOutsideZeroToTwoIsRefused) {
    // Starts from 1 so that a refused value shows: clamping 3 would leave 2, and clamping -1 or
    // falling back to the default would leave 0.
    engine::QualitySettings::SetMasterTextureLimit(1);
    engine::QualitySettings::SetMasterTextureLimit(3);
    engine::QualitySettings::SetMasterTextureLimit(-1);
    EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), 1);
    EXPECT_EQ(log.Count("[Quality] Master texture limit"), 2u);
}

TEST_F(ResourcesTest, ATextureHeldAtTheOldLimitStaysAsItWas) {
    folder.WritePicture("big.png", 8, 4);
    auto full = Resources::Load<Texture>("big");
    engine::QualitySettings::SetMasterTextureLimit(1);
    auto half = Resources::Load<Texture>("big");
    EXPECT_EQ(full->Width(), 8);
    EXPECT_EQ(half->Width(), 4);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyWhatNothingHolds) {
    folder.WritePicture("a.png", 2, 2);
    folder.WritePicture("b.png", 2, 2);
    folder.WritePicture("c.png", 2, 2);
    folder.WriteText("d.txt", "text");
    auto keptSprite = Resources::Load<Sprite>("a");
    auto keptTexture = Resources::Load<Texture>("b");
    // The returned pointer dies with this statement, so afterwards the weak pointer only tells
    // whether Resources still keeps the texture.
    std::weak_ptr<Texture> dropped = Resources::Load<Texture>("c");
    std::weak_ptr<TextAsset> droppedText = Resources::Load<TextAsset>("d");
    std::weak_ptr<Sprite> spriteOfKeptTexture = Resources::Load<Sprite>("b");

    // Counts c and d. The sprite of b is held by nobody here, but stays because the test holds its
    // texture.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(droppedText.expired());
    EXPECT_FALSE(spriteOfKeptTexture.expired()) << "its texture is still held";
    EXPECT_EQ(Resources::Load<Sprite>("a"), keptSprite);
    EXPECT_EQ(Resources::Load<Texture>("b"), keptTexture);

    keptSprite.reset();
    keptTexture.reset();
    // Now a and b go. Each has a sprite and a texture, yet the count is 2, so such a pair counts
    // once.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(spriteOfKeptTexture.expired());
}

TEST_F(ResourcesTest, PicturesAreReadWhenFirstDrawnAndReleasedWhenNotDrawnBetweenTwoUnloadings) {
    folder.WritePicture("shown.png", 8, 4, 10, 20, 30);
    folder.WritePicture("hidden.png", 8, 4, 40, 50, 60);
    engine::QualitySettings::SetMasterTextureLimit(1);
    auto shown = Resources::Load<Texture>("shown");
    auto hidden = Resources::Load<Texture>("hidden");
    EXPECT_FALSE(shown->Resident()) << "only the size is read at loading";
    EXPECT_EQ(shown->Width(), 4);
    // The const overload only reads. The writable one would mark the pixels as changed, and
    // changed pixels are not released.
    const std::vector<uint8_t> first = std::as_const(*shown).Pixels();
    // At limit 1 the 8x4 picture is 4x2, with four bytes a pixel: 32 bytes.
    EXPECT_EQ(first.size(), 4u * 2 * 4);
    EXPECT_EQ((std::vector<uint8_t>(first.begin(), first.begin() + 4)),
              (std::vector<uint8_t>{10, 20, 30, 255}));
    // Called for its effect alone: it counts as drawing the picture.
    std::as_const(*hidden).Pixels();

    // Drawn since the last unloading: both kept. Then only one is drawn again.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(shown->Resident());
    EXPECT_TRUE(hidden->Resident());
    std::as_const(*shown).Pixels();
    // The hidden picture was not read since the previous unloading, so its pixels go although the
    // test still holds the texture.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(shown->Resident());
    EXPECT_FALSE(hidden->Resident());
    EXPECT_EQ(Resources::Load<Texture>("hidden"), hidden) << "a released picture stays loaded";
    EXPECT_EQ(std::as_const(*hidden).Pixels()[0], 40) << "and reads the same pixels when drawn";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ResourcesTest, APictureFileThatCannotBeDecodedGivesAClearError) {
    folder.WriteText("text.png", "not a picture at all");
    EXPECT_EQ(Resources::Load<Texture>("text"), nullptr);
    EXPECT_EQ(log.Count("[Texture] Cannot decode \"text\""), 1u);

    // A cut file shows its size at loading and only fails when drawn.
    folder.WritePicture("whole.png", 4, 4);
    std::ifstream in(folder.Root() / "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature and a 25-byte header chunk. Keeping 40 bytes leaves the
    // size readable and cuts the file inside what follows.
    folder.WriteText("cut.png", bytes.substr(0, 40));
    auto cut = Resources::Load<Texture>("cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(std::as_const(*cut).Pixels(), std::vector<uint8_t>(4 * 4 * 4, 0));
    // The failed read leaves two lines, one from the texture and one from the decoder; the caller
    // gets transparent pixels of the full size.
    EXPECT_EQ(log.Count("[Texture] Cannot read the pixels of \"cut\""), 1u);
    EXPECT_EQ(log.Count("[Texture] Cannot decode \"cut\""), 1u);
}

}  // namespace
