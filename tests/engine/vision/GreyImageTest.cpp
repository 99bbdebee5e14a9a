/*
 * Checks the shrinking of grey pictures against a slow reference that averages block by block.
 * Noise and Ties make the input, BlockMeans works out the expected pixels, and Resize and HalfSize
 * must match them byte for byte, with no tolerance for rounding.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/vision/GreyImage.h"

namespace {

using engine::vision::GreyImage;

// A picture of arbitrary pixels (a fixed sequence), or of pixels alternating between two
// values, whose block means fall exactly halfway between two grey levels.
GreyImage Noise(int width, int height, std::uint32_t seed) {
    GreyImage image(width, height);
    for (std::uint8_t& p : image.Pixels) {
        // The multiplication wraps at 32 bits, which is well defined for unsigned numbers, so a
        // seed gives the same picture on any platform. The top byte is taken because the low bits
        // of such a sequence repeat after a short while.
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<std::uint8_t>(seed >> 24);
    }
    return image;
}

// A 2x2 block holds two 3s and two 0s, a mean of 1.5, and a 4x4 block has the same mean. An
// implementation that rounds halves down gives 1 here instead of 2.
GreyImage Ties(int width, int height) {
    GreyImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Row(y)[x] = (x + y) % 2 ? 0 : 3;
    return image;
}

// Each pixel of a shrink by a whole factor: the mean of its block, rounded half up.
GreyImage BlockMeans(const GreyImage& image, int factor) {
    GreyImage result(image.Width / factor, image.Height / factor);
    for (int y = 0; y < result.Height; ++y)
        for (int x = 0; x < result.Width; ++x) {
            int sum = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) sum += image.At(factor * x + i, factor * y + j);
            // Adding half the divisor before the whole division rounds half up without floating
            // point: a 2x2 sum of 6 gives (12 + 4) / 8 = 2, a sum of 5 gives 14 / 8 = 1.
            result.Row(y)[x] =
                static_cast<std::uint8_t>((2 * sum + factor * factor) / (2 * factor * factor));
        }
    return result;
}

TEST(GreyImage, ShrinkingByAWholeFactorTakesEachBlocksMean) {
    struct Case {
        const char* What;
        GreyImage Image;
        int Factor;
    };
    const Case cases[] = {
        {"the camera's 1280x720 halved", Noise(1280, 720, 1), 2},
        {"a width whose half is no whole number of vectors", Noise(38, 6, 2), 2},
        {"halves exactly between two levels", Ties(40, 4), 2},
        {"thirds", Noise(30, 21, 3), 3},
        {"quarters between two levels", Ties(64, 8), 4},
        {"the largest factor", Noise(64, 32, 4), 16},
    };
    for (const Case& c : cases) {
        const GreyImage expected = BlockMeans(c.Image, c.Factor);
        const GreyImage resized =
            Resize(c.Image, c.Image.Width / c.Factor, c.Image.Height / c.Factor);
        ASSERT_EQ(resized.Width, expected.Width) << c.What;
        ASSERT_EQ(resized.Height, expected.Height) << c.What;
        EXPECT_EQ(resized.Pixels, expected.Pixels) << c.What;
        // HalfSize is a second way to the same result, so it must agree with Resize by 2 to the
        // byte.
        if (c.Factor == 2) {
            EXPECT_EQ(HalfSize(c.Image).Pixels, expected.Pixels) << c.What;
        }
    }
}

TEST(GreyImage, HalvingAnOddSizeDropsTheLastRowAndColumn) {
    const GreyImage image = Noise(39, 7, 5);
    const GreyImage half = HalfSize(image);
    EXPECT_EQ(half.Width, 19);
    EXPECT_EQ(half.Height, 3);
    // The expected result comes from a copy without column 38 and row 6. Were they mixed into the
    // last blocks, the noise in them would change the bytes.
    GreyImage even(38, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 38; ++x) even.Row(y)[x] = image.At(x, y);
    EXPECT_EQ(half.Pixels, BlockMeans(even, 2).Pixels);
}

}  // namespace
