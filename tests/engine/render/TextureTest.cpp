/*
 * Checks textures on their own, from bytes and callbacks held in memory. One group sends pixels
 * through the PNG and JPEG encoders and back, or scales them, and compares the result with what
 * went in. Another gives a texture a source callback and follows when the pixels are read,
 * released and read again. Input that cannot be used must end in a null result or transparent
 * pixels plus a logged line, which a log capture counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace {

using engine::Texture;

// Builds the pixels of a one-coloured picture. The count is in pixels, so with the four values of
// rgba the result has 4 * count bytes.
std::vector<uint8_t> Uniform(int count, std::initializer_list<uint8_t> rgba) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < count; ++i) pixels.insert(pixels.end(), rgba);
    return pixels;
}

TEST(TextureTest, PngKeepsEveryPixelAndAlpha) {
    // Includes a blue pixel with alpha 0 and colours under low alphas. Their colour bytes must
    // come back exactly, so nothing may be multiplied by alpha or cleared on the way.
    std::vector<uint8_t> pixels = {255, 0,  0,  255, 0, 255, 0, 128, 0, 0, 255, 0,
                                   10,  20, 30, 40,  1, 2,   3, 4,   5, 6, 7,   8};
    Texture original("mixed", 3, 2, pixels);
    std::vector<uint8_t> png = original.EncodeToPNG();
    auto decoded = Texture::Decode(png, "mixed");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Height(), 2);
    EXPECT_EQ(decoded->Pixels(), pixels);
}

TEST(TextureTest, JpegKeepsSizeAndApproximateColour) {
    Texture original("photo", 16, 8, Uniform(16 * 8, {200, 100, 50, 255}));
    std::vector<uint8_t> jpeg = original.EncodeToJPG(90);
    // Ends the test on an empty or tiny result, since the next lines index into it.
    ASSERT_GT(jpeg.size(), 2u);
    // A JPEG stream begins with the marker FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto decoded = Texture::Decode(jpeg, "photo");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 16);
    EXPECT_EQ(decoded->Height(), 8);
    const uint8_t* p = decoded->Pixels().data();
    // JPEG is lossy, so each channel may be off by up to 6. It stores no alpha, and decoding fills
    // in 255.
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 100, 6);
    EXPECT_NEAR(p[2], 50, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(TextureTest, BytesThatAreNoPictureGiveNothingAndAnErrorLine) {
    testing_support::LogCapture log;
    std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(Texture::Decode(garbage, "broken"), nullptr);
    EXPECT_EQ(log.Count("[Texture] Cannot decode \"broken\""), 1u);
    // A file that cannot be opened is logged as unreadable, not as undecodable, so the count above
    // stays separate from this one.
    EXPECT_EQ(Texture::LoadFile("/nonexistent/ravok/picture.png"), nullptr);
    EXPECT_EQ(log.Count("[Texture] Cannot read"), 1u);
}

TEST(TextureTest, ScalingKeepsNameAndColour) {
    Texture original("tile", 8, 4, Uniform(8 * 4, {10, 200, 30, 255}));
    auto half = original.Scaled(4, 2);
    EXPECT_EQ(half->Name, "tile");
    EXPECT_EQ(half->Width(), 4);
    EXPECT_EQ(half->Height(), 2);
    // With one colour throughout, averaging or picking pixels gives the same result, so this does
    // not fix the scaling method.
    EXPECT_EQ(half->Pixels(), Uniform(4 * 2, {10, 200, 30, 255}));
    // A requested size of 0 is raised to one pixel.
    EXPECT_EQ(original.Scaled(0, 0)->Width(), 1);
}

}  // namespace

namespace {

TEST(TextureTest, AReleasedTextureReadsTheSamePixelsFromItsSourceAgain) {
    const std::vector<uint8_t> stored = Uniform(3 * 2, {1, 2, 3, 4});
    int reads = 0;
    // The callback refers to the two locals above, which are declared before the texture and so
    // outlive it.
    Texture texture("kept", 3, 2, [&]() -> std::optional<std::vector<uint8_t>> {
        ++reads;
        return stored;
    });
    EXPECT_FALSE(texture.Resident()) << "nothing is read before the pixels are asked for";
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(reads, 0);

    // A const reference selects the reading overload of Pixels, which leaves the texture
    // releasable.
    const Texture& shown = texture;
    EXPECT_EQ(shown.Pixels(), stored);
    EXPECT_TRUE(texture.Release());
    EXPECT_FALSE(texture.Resident());
    EXPECT_FALSE(texture.Release()) << "nothing left to free";
    EXPECT_EQ(shown.Pixels(), stored);
    // One read for the first use and one after the release; the failed second release caused none.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(texture.Reads(), 2u);

    // Writable access makes these pixels differ from the source. Freeing them would lose the 99 at
    // the next read.
    texture.Pixels()[0] = 99;
    EXPECT_FALSE(texture.Release()) << "written pixels are kept";
    EXPECT_EQ(shown.Pixels()[0], 99);
    EXPECT_FALSE(Texture("plain", 1, 1).Release()) << "a texture without a source keeps its pixels";
}

TEST(TextureTest, PixelsASourceCannotGiveReadAsTransparentWithAnErrorLine) {
    testing_support::LogCapture log;
    struct Case {
        const char* What;
        std::optional<std::vector<uint8_t>> Answer;
    };
    // A 2x2 picture needs 16 bytes and the second source gives 4. A short answer is treated like
    // none: no part of it appears in the pixels.
    const Case cases[] = {{"no pixels", std::nullopt},
                          {"too few pixels", Uniform(1, {9, 9, 9, 9})}};
    for (const Case& c : cases) {
        const Texture texture("gone", 2, 2, [&c] { return c.Answer; });
        EXPECT_EQ(texture.Pixels(), std::vector<uint8_t>(2 * 2 * 4, 0)) << c.What;
    }
    EXPECT_EQ(log.Count("[Texture] Cannot read the pixels of \"gone\""), 2u);
}

}  // namespace

namespace {

// The game's own art is 8-bit RGBA; files of other layouts decode to the same RGBA form, and a
// cut file is no picture.
TEST(TextureTest, PngFilesOfOtherLayoutsDecodeToRgbaAndCutOnesToNothing) {
    testing_support::LogCapture log;
    const std::vector<uint8_t> rgb = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04, 0xff, 0x01, 0x07, 0x00, 0x01, 0xff, 0xe2, 0x23,
        0x9e, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::vector<uint8_t> greyAndAlpha = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00,
        0x00, 0x5e, 0x2b, 0xb7, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0x38, 0xf1, 0xdf, 0xa8, 0x01, 0x00, 0x07, 0x06, 0x02, 0x7a, 0x83, 0xd3,
        0x5f, 0x15, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The closing chunk of a PNG is 12 bytes long, so taking off 20 also damages the chunk before
    // it.
    std::vector<uint8_t> cut = Texture("whole", 8, 8, Uniform(64, {1, 2, 3, 4})).EncodeToPNG();
    cut.resize(cut.size() - 20);
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        std::optional<std::vector<uint8_t>> Pixels;
    };
    // RGB gains an alpha of 255; a grey value is repeated in red, green and blue while its own
    // alpha is kept. An empty Pixels means that decoding must return null.
    const Case cases[] = {
        {"RGB", rgb, std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}},
        {"grey and alpha", greyAndAlpha, std::vector<uint8_t>{200, 200, 200, 255, 50, 50, 50, 128}},
        {"cut", cut, std::nullopt},
    };
    for (const Case& c : cases) {
        auto decoded = Texture::Decode(c.Bytes, c.What);
        // Stops at the first case whose success or failure is not the expected one, before its
        // pixels are looked at.
        ASSERT_EQ(decoded != nullptr, c.Pixels.has_value()) << c.What;
        if (decoded) {
            EXPECT_EQ(decoded->Pixels(), *c.Pixels) << c.What;
        }
    }
    EXPECT_EQ(log.Count("[Texture] Cannot decode \"cut\""), 1u);
}

}  // namespace
