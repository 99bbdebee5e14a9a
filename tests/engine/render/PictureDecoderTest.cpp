#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/HostilePictures.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using namespace testing_support;

// The longest side allowed and the most pixels in all; the second, 16,777,216, is just 4096 x
// 4096.
const PictureLimits PHONE{4096, 16 * 1024 * 1024};

TEST(PictureDecoder, HeadersGiveFormatAndSizeBeforeAnyDecoding) {
    Texture small("small", 7, 3);
    std::vector<uint8_t> cut = ClaimedPng(1, 1);
    // Twenty bytes hold the signature, the chunk's length and name, and the width, but not the
    // height.
    cut.resize(20);
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        std::optional<PictureFormat> Format;
        // Not looked at in rows without a format, because the loop moves on before comparing
        // sizes.
        int64_t Width, Height;
    } cases[] = {
        {"png", small.EncodeToPNG(), PictureFormat::PNG, 7, 3},
        {"jpeg", small.EncodeToJPG(80), PictureFormat::JPEG, 7, 3},
        {"claimed png", ClaimedPng(32768, 32768), PictureFormat::PNG, 32768, 32768},
        {"claimed jpeg", ClaimedJpeg(65500, 37000), PictureFormat::JPEG, 65500, 37000},
        {"gif", ClaimedGif(), std::nullopt, 0, 0},
        {"xcf", ClaimedXcf(), std::nullopt, 0, 0},
        {"cut png", cut, std::nullopt, 0, 0},
        {"jpeg without frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9}, std::nullopt, 0, 0},
        {"empty", {}, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<PictureHeader> header = ReadPictureHeader(c.Bytes);
        // Has to stop the test on a mismatch: the lines below read both optionals, and one of them
        // would be empty.
        ASSERT_EQ(header.has_value(), c.Format.has_value()) << c.What;
        if (!header) continue;
        EXPECT_EQ(header->Format, *c.Format) << c.What;
        EXPECT_EQ(header->Width, c.Width) << c.What;
        EXPECT_EQ(header->Height, c.Height) << c.What;
    }
}

TEST(PictureDecoder, RefusesWhatIsTooLargeOrNotPngOrJpegWithoutDecoding) {
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        // Part of the expected message. It tells which check refused the picture: the 1x1 PNG and
        // the SVG row claim sizes within the limits, so they have to get past the size check and
        // fail in decoding.
        const char* Why;
    } cases[] = {
        {"png of 4.2 GB", ClaimedPng(32768, 32768), "too large: 32768x32768"},
        {"png wider than a texture", ClaimedPng(4097, 16), "too large: 4097x16"},
        {"png of 17 megapixels", ClaimedPng(4096, 4097), "too large"},
        {"png of no pixels", ClaimedPng(0, 10), "has no pixels"},
        {"jpeg of 9.7 GB", ClaimedJpeg(65500, 37000), "too large: 65500x37000"},
        {"gif", ClaimedGif(), "not a PNG or JPEG"},
        {"xcf", ClaimedXcf(), "not a PNG or JPEG"},
        {"png of 1x1 with no data", ClaimedPng(1, 1), "does not decode"},
        // Only the JPEG decoder reads what starts as a JPEG, never one that guesses the format.
        {"svg behind a jpeg's header", SvgBehindJpeg(), "does not decode"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_EQ(DecodeOutsidePicture(c.Bytes, "hostile", PHONE, refusal), nullptr) << c.What;
        EXPECT_THAT(refusal, HasSubstr(c.Why)) << c.What;
        EXPECT_THAT(refusal, HasSubstr("[Texture]")) << c.What;
    }
}

TEST(PictureDecoder, DecodesPicturesWithinTheLimits) {
    Texture edge("edge", 64, 2);
    // The values wrap after 255, so the 512 bytes run through the whole range twice and the
    // picture is not of one colour.
    for (size_t i = 0; i < edge.Pixels().size(); ++i) edge.Pixels()[i] = static_cast<uint8_t>(i);
    for (const std::vector<uint8_t>& bytes : {edge.EncodeToPNG(), edge.EncodeToJPG(90)}) {
        std::string refusal;
        // 64 x 2 = 128 pixels meets both limits exactly, which shows that a picture at the limit
        // is still accepted. Only the size is compared, as JPEG does not keep exact colours.
        std::shared_ptr<Texture> picture =
            DecodeOutsidePicture(bytes, "edge", PictureLimits{64, 128}, refusal);
        ASSERT_TRUE(picture) << refusal;
        EXPECT_EQ(picture->Width(), 64);
        EXPECT_EQ(picture->Height(), 2);
        EXPECT_EQ(refusal, "");
    }
}

// A picture shown smaller than its file is decoded at the size it shows: a JPEG at the reduced
// scale just above it and brought down, so even a camera's photo beyond the limits shows; a
// PNG, which has no reduced scale, is taken up to its bound and refused above it.
TEST(PictureDecoder, APictureIsDecodedNoLargerThanItIsShown) {
    auto encoded = [](int width, int height, bool png) {
        Texture picture("p", width, height);
        for (size_t i = 0; i < picture.Pixels().size(); i += 4)
            picture.Pixels()[i] = picture.Pixels()[i + 3] = 200;
        return png ? picture.EncodeToPNG() : picture.EncodeToJPG(75);
    };
    const PictureFit thumbnail{700, 500, 1400, 1000};
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        PictureFit Fit;
        int Width, Height;  // 0: refused
        const char* Why;
    } cases[] = {
        {"a camera's photo, over the limits",
         encoded(6000, 4000, false),
         {1000, 1300, 2000, 2600},
         1000,
         1300,
         ""},
        {"a 4096 x 4096 thumbnail", encoded(4096, 4096, false), thumbnail, 700, 500, ""},
        {"a JPEG smaller than its place", encoded(300, 200, false), thumbnail, 300, 200, ""},
        {"a PNG at its bound", encoded(1400, 1000, true), thumbnail, 700, 500, ""},
        {"a PNG over its bound", encoded(1401, 1000, true), thumbnail, 0, 0,
         "larger than where it is shown: 1401x1000 (a PNG at most 1400x1000)"},
    };
    for (const Case& c : cases) {
        std::string refusal;
        std::shared_ptr<Texture> picture =
            DecodeOutsidePicture(c.Bytes, "p", PHONE, c.Fit, refusal);
        if (c.Width == 0) {
            EXPECT_FALSE(picture) << c.What;
            EXPECT_THAT(refusal, HasSubstr(c.Why)) << c.What;
            continue;
        }
        ASSERT_TRUE(picture) << c.What << ": " << refusal;
        EXPECT_EQ(picture->Width(), c.Width) << c.What;
        EXPECT_EQ(picture->Height(), c.Height) << c.What;
        EXPECT_NEAR(picture->Pixels()[0], 200, 8) << c.What << ": the colour survives";
    }
    std::string refusal;
    EXPECT_FALSE(DecodeOutsidePicture(encoded(6000, 4000, false), "p", PHONE, refusal))
        << "shown at its own size, the photo is beyond the limits";
}

// A progressive file is read scan after scan, each a pass over the whole picture: a file of
// more scans than any encoder writes is refused, not decoded for a minute; a file cut short
// is refused rather than shown half grey.
TEST(PictureDecoder, AJpegOfEndlessScansOrCutShortIsRefused) {
    std::string refusal;
    std::shared_ptr<Texture> ten = DecodeOutsidePicture(ProgressiveJpeg(), "p", PHONE, refusal);
    ASSERT_TRUE(ten) << refusal;
    EXPECT_EQ(ten->Width(), 16);

    EXPECT_TRUE(
        DecodeOutsidePicture(WithLastScanRepeated(ProgressiveJpeg(), 80), "p", PHONE, refusal))
        << "90 scans are within the bound: " << refusal;
    EXPECT_FALSE(
        DecodeOutsidePicture(WithLastScanRepeated(ProgressiveJpeg(), 10000), "p", PHONE, refusal));
    EXPECT_THAT(refusal, HasSubstr("more than 100 scans"));

    Texture photo("photo", 64, 64);
    // Detail, so that most of the file is the picture's data and half of it cuts into that.
    for (size_t i = 0; i < photo.Pixels().size(); ++i)
        photo.Pixels()[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::vector<uint8_t> cut = photo.EncodeToJPG(90);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(DecodeOutsidePicture(cut, "cut", PHONE, refusal));
    EXPECT_THAT(refusal, HasSubstr("ends before its picture does"));
}

}  // namespace
}  // namespace engine
