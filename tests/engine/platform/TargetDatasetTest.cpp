/*
 * Checks two readers of picture input against small files written on the spot: the dataset
 * description with its reference pictures, and camera frames taken from videos, folders or single
 * pictures. Most tests build their input in a TempFolder, run the reader on it, then compare
 * either the pixels or a fragment of the error text. Failure comes back as an empty result plus a
 * message, so the tests check the result before they look inside it. Only the packaged dataset is
 * read from outside, through an environment variable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/CameraFrameFile.h"
#include "engine/platform/TargetDataset.h"
#include "engine/render/Texture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Binary mode keeps PNG bytes and the line ends of video headers as given. The stream is a
// temporary, closed at the end of its statement, so the file is complete when a reader opens it.
// An existing file is replaced, which a later test uses to spoil a good picture.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WriteGreyPng(const std::filesystem::path& file, int w, int h, std::uint8_t grey) {
    // Everything starts at 255 and the loop below overwrites only red, green and blue, so alpha
    // stays opaque.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    const std::vector<std::uint8_t> png =
        engine::Texture("grey", w, h, std::move(rgba)).EncodeToPNG();
    // Built from a range, not from a C string, because PNG data holds zero bytes that would end
    // the text early.
    Write(file, std::string(png.begin(), png.end()));
}

TEST(TargetDataset, ThePackagedDatasetListsTheFourPrints) {
    std::string error;
    const auto targets = engine::ReadDatasetDescription(
        std::filesystem::path(std::getenv("RAVOK_STREAMING_ASSETS")) / "ARDataset" /
            engine::DATASET_DESCRIPTION,
        error);
    ASSERT_TRUE(targets) << error;
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(targets->size(), 4u);
    EXPECT_EQ((*targets)[0].Name, "RavokTarget");
    EXPECT_FLOAT_EQ((*targets)[2].WidthMetres, 0.42f);
    EXPECT_FLOAT_EQ((*targets)[2].HeightMetres, 0.297f);
}

TEST(TargetDataset, ABrokenDescriptionIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* What;
        const char* Xml;  // nullptr: no file
        const char* Error;
    };
    // Each description has one fault only, so the expected message can have no other cause: the
    // nameless target has a valid size, and the target without a size has a name.
    const Case cases[] = {
        {"no file", nullptr, "unreadable"},
        {"not XML", "<ImageTargetDataset", "unreadable"},
        {"another root", "<Dataset/>", "has no <ImageTargetDataset>"},
        {"a target without a name",
         "<ImageTargetDataset><ImageTarget width='1' height='1'/></ImageTargetDataset>",
         "has no name"},
        {"a name twice",
         "<ImageTargetDataset><ImageTarget name='A' width='1' height='1'/><ImageTarget name='A' "
         "width='1' height='1'/></ImageTargetDataset>",
         "listed twice"},
        {"no size", "<ImageTargetDataset><ImageTarget name='A'/></ImageTargetDataset>",
         "no positive printed size"},
        {"a size that is not a number",
         "<ImageTargetDataset><ImageTarget name='A' width='wide' height='1'/></ImageTargetDataset>",
         "no positive printed size"},
    };
    for (const Case& c : cases) {
        // A new folder for each row keeps one row's description from being read by the next.
        TempFolder folder;
        if (c.Xml) Write(folder / engine::DATASET_DESCRIPTION, c.Xml);
        std::string error;
        EXPECT_FALSE(engine::ReadDatasetDescription(folder / engine::DATASET_DESCRIPTION, error))
            << c.What;
        // Only a fragment is compared, which leaves the rest of the message free to change.
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.What << ": " << error;
    }
}

TEST(TargetDataset, PicturesAreReadGreyBesideTheDescription) {
    TempFolder folder;
    Write(folder / engine::DATASET_DESCRIPTION,
          "<ImageTargetDataset><ImageTarget name='A' width='0.2' height='0.1'/><ImageTarget "
          "name='B' width='0.1' height='0.1'/></ImageTargetDataset>");
    // B's picture is left out on purpose: one missing file refuses the whole set, and the error
    // must name it.
    WriteGreyPng(engine::ReferencePicturePath(folder.Path(), "A"), 64, 32, 90);
    std::string error;
    EXPECT_FALSE(engine::LoadDatasetPictures(folder.Path(), error));
    EXPECT_NE(error.find("B.png"), std::string::npos) << error;
    WriteGreyPng(engine::ReferencePicturePath(folder.Path(), "B"), 32, 32, 200);
    const auto pictures = engine::LoadDatasetPictures(folder.Path(), error);
    ASSERT_TRUE(pictures) << error;
    ASSERT_EQ(pictures->size(), 2u);
    EXPECT_EQ((*pictures)[0].Picture.Width, 64);
    // Grey pictures hold one byte per pixel, so index 100 in a picture 64 wide is row 1, column
    // 36. A reader that kept four bytes per pixel would already fail on the neighbouring values or
    // sizes of other tests.
    EXPECT_EQ((*pictures)[0].Picture.Pixels[100], 90);
    // The printed width comes from the description, not from the 64 pixels of the picture.
    EXPECT_FLOAT_EQ((*pictures)[0].WidthMetres, 0.2f);
    EXPECT_EQ((*pictures)[1].Picture.Pixels[0], 200);
    // A picture that is not one is refused, not decoded.
    Write(engine::ReferencePicturePath(folder.Path(), "B"), "not a picture");
    EXPECT_FALSE(engine::LoadDatasetPictures(folder.Path(), error));
    EXPECT_NE(error.find("B.png"), std::string::npos) << error;
}

TEST(CameraFrameFile, FramesComeFromVideosFoldersAndPictures) {
    TempFolder folder;
    // Pictures of a folder come in name order, whatever else the folder holds.
    WriteGreyPng(folder / "shots" / "b.png", 8, 6, 20);
    // Written after b.png, so that coming first shows the order is by name and not by creation.
    WriteGreyPng(folder / "shots" / "a.png", 8, 6, 10);
    Write(folder / "shots" / "notes.txt", "not a frame");
    engine::CameraFrameFile shots(folder / "shots");
    ASSERT_TRUE(shots.Ok()) << shots.Error();
    EXPECT_EQ(shots.Next()->Pixels[0], 10);
    EXPECT_EQ(shots.Next()->Pixels[0], 20);
    EXPECT_FALSE(shots.Next());
    // Pictures carry no frame rate; the reader then answers 30.
    EXPECT_EQ(shots.Rate(), 30.0);

    // F25:1 is 25 frames in 1 second, and Cmono means a frame is its grey plane alone: 2 x 2 gives
    // the four bytes after FRAME.
    Write(folder / "clip.y4m", "YUV4MPEG2 W2 H2 F25:1 Cmono\nFRAME\n\x01\x02\x03\x04");
    engine::CameraFrameFile clip(folder / "clip.y4m");
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    EXPECT_EQ(clip.Rate(), 25.0);
    EXPECT_EQ(clip.Next()->Pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(clip.Next());

    engine::CameraFrameFile one(folder / "shots" / "a.png");
    EXPECT_TRUE(one.Next());
    EXPECT_FALSE(one.Next());
}

TEST(CameraFrameFile, FramesComeInColourOnRequest) {
    TempFolder folder;
    // A picture as it is, and its grey as Next gives it.
    const std::vector<std::uint8_t> orange = {200, 40, 10, 255, 200, 40, 10, 255};
    const std::vector<std::uint8_t> png = engine::Texture("orange", 2, 1, orange).EncodeToPNG();
    // PNG loses nothing, so the colours can be compared exactly below.
    Write(folder / "orange.png", std::string(png.begin(), png.end()));
    engine::CameraFrameFile picture(folder / "orange.png");
    const auto shot = picture.NextInColour();
    ASSERT_TRUE(shot) << picture.Error();
    EXPECT_EQ(shot->Rgba, orange);
    // A second reader is opened because the first has already handed out its only frame.
    EXPECT_EQ(shot->Grey.Pixels, engine::CameraFrameFile(folder / "orange.png").Next()->Pixels);
    EXPECT_FALSE(picture.NextInColour());

    // A video's chroma: a 2x2 frame of one red chroma sample (full-range BT.601).
    Write(folder / "red.y4m", "YUV4MPEG2 W2 H2 C420jpeg\nFRAME\nLLLL\x55\xff");
    // The frame is four bytes of grey, then one of blue and one of red chroma. With L = 76, 0x55 =
    // 85 and 0xff = 255, red is 76 + 1.402 * 127, about 254, while green and blue come out near 0;
    // the bounds below leave room for rounding.
    engine::CameraFrameFile clip(folder / "red.y4m");
    const auto frame = clip.NextInColour();
    ASSERT_TRUE(frame) << clip.Error();
    EXPECT_EQ(frame->Grey.Pixels, std::vector<std::uint8_t>(4, 'L'));
    ASSERT_EQ(frame->Rgba.size(), 16u);
    EXPECT_GE(frame->Rgba[0], 250);
    EXPECT_LE(frame->Rgba[1], 5);
    EXPECT_LE(frame->Rgba[2], 5);
    EXPECT_FALSE(clip.NextInColour());
    // Running out of frames is not an error: the result is empty but the reader stays Ok.
    EXPECT_TRUE(clip.Ok());

    // Five bytes where the frame needs six: the red chroma is absent.
    Write(folder / "short.y4m", "YUV4MPEG2 W2 H2 C420jpeg\nFRAME\nLLLL\x55");
    engine::CameraFrameFile cut(folder / "short.y4m");
    EXPECT_FALSE(cut.NextInColour());
    EXPECT_NE(cut.Error().find("cut short"), std::string::npos) << cut.Error();
    Write(folder / "broken.png", "not a picture");
    engine::CameraFrameFile broken(folder / "broken.png");
    EXPECT_FALSE(broken.NextInColour());
    EXPECT_FALSE(broken.Ok());
}

TEST(CameraFrameFile, WhatCannotBeReadSaysSo) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "empty");
    // The file exists, so its refusal is about its kind and not about a failed read.
    Write(folder / "clip.mp4", "....ftypisom");
    Write(folder / "broken.png", "not a picture");
    struct Case {
        std::filesystem::path Path;
        const char* Error;
    };
    const Case cases[] = {
        {folder / "missing.y4m", "cannot be read"},
        {folder / "empty", "holds no PNG or JPEG picture"},
        {folder / "clip.mp4", "a Y4M video, a picture or a folder of pictures"},
        {folder / "missing.png", "cannot be read"},
    };
    for (const Case& c : cases) {
        engine::CameraFrameFile file(c.Path);
        EXPECT_FALSE(file.Next()) << c.Path;
        // The message is looked at after Next, so it makes no difference whether opening or
        // reading found the fault.
        EXPECT_NE(file.Error().find(c.Error), std::string::npos) << c.Path << ": " << file.Error();
    }
    engine::CameraFrameFile broken(folder / "broken.png");
    EXPECT_FALSE(broken.Next());
    EXPECT_FALSE(broken.Ok());
}

}  // namespace
