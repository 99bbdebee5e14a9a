/*
 * Checks that pictures from outside are judged by their headers before anything is decoded. The
 * first test reads format and size from real, claimed and broken headers. The others pass bytes
 * with limits to the decoder, which gives either a picture and no message, or null and a message
 * saying why. The byte sequences with false claims come from a shared helper header.
 */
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

}  // namespace
}  // namespace engine
