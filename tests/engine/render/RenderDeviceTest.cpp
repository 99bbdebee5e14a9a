/*
 * Draws into plain textures through a RenderDevice and checks the pixels that come out, along with
 * how often pictures and texts are uploaded. A device is made for a target texture, takes clear
 * and draw calls, and the result is read after FinishFrame. The last test splits one picture into
 * bands, for which the device is also told the full size and, before each pass, the first row to
 * show. Colours go in as fractions and are compared as bytes from 0 to 255.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using Rgba = std::array<int, 4>;

// Four bytes make a pixel, so pixel (x, y) starts at (y * width + x) * 4. The texture is taken as
// const, so looking at it does not go through the writable Pixels, whose use marks an uploaded
// copy as out of date.
Rgba At(const Texture& t, int x, int y) {  // rows from the top
    const size_t i = (static_cast<size_t>(y) * t.Width() + x) * 4;
    const auto& p = t.Pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

Texture Solid(Rgba c, int w = 4, int h = 4) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        for (int v : c) pixels.push_back(static_cast<uint8_t>(v));
    return Texture("solid", w, h, std::move(pixels));
}

// The source rectangle in texels, matching the default 4 x 4 size of Solid.
const Rect WHOLE{0, 0, 4, 4};

}  // namespace

TEST(RenderDeviceTest, PicturesAndTextsAreUploadedOnceAndAgainOnlyWhenTheyChange) {
    Texture screen("Screen", 64, 64);
    auto device = RenderDevice::ForPicture(screen);
    ASSERT_TRUE(device);
    Texture red = Solid({255, 0, 0, 255});
    const TextLook hello{"Olá", 12, false, TextAnchor::UPPER_LEFT};

    // Twelve draws over three frames, yet only two uploads: place and tint are not part of what is
    // uploaded.
    for (int frame = 0; frame < 3; ++frame) {
        device->DrawPicture(red, WHOLE, PixelRect{0, 0, 8, 8}, {1, 1, 1, 1});
        device->DrawPicture(red, WHOLE, PixelRect{10, 0, 8, 8}, {1, 1, 1, 1});
        device->DrawText(hello, {0, 20, 60, 20}, {1, 1, 1, 1});
        device->DrawText(hello, {0, 40, 60, 20}, {0, 0, 1, 0.5f});  // colour is no new upload
        device->FinishFrame();
    }
    EXPECT_EQ(device->Uploads(), 2u) << "one picture, one text";

    std::vector<uint8_t>& written = red.Pixels();  // the uploaded copy is out of date now
    // Sets the green byte of each pixel, turning red into the yellow expected at the end.
    for (size_t i = 1; i < written.size(); i += 4) written[i] = 255;
    device->DrawPicture(red, WHOLE, PixelRect{0, 0, 8, 8}, {1, 1, 1, 1});
    device->DrawText({"Oi", 12, false, TextAnchor::UPPER_LEFT}, {0, 20, 60, 20}, {1, 1, 1, 1});
    device->DrawText({"Olá", 14, false, TextAnchor::UPPER_LEFT}, {0, 20, 60, 20}, {1, 1, 1, 1});
    device->FinishFrame();
    // Two from before, plus the changed picture, the new string and the old string at a new size.
    EXPECT_EQ(device->Uploads(), 5u);
    EXPECT_EQ(At(screen, 2, 2), (Rgba{255, 255, 0, 255}));
}

TEST(RenderDeviceTest, UprightAndTurnedPicturesLandOnTheirCornersTintedAndBlended) {
    Texture screen("Screen", 40, 40);
    auto device = RenderDevice::ForPicture(screen);
    device->Clear({0, 0, 0, 1});
    const Texture white = Solid({255, 255, 255, 255});
    device->DrawPicture(white, WHOLE, PixelRect{0, 0, 10, 10}, {1, 0, 0, 0.5f});
    // A diamond: the square turned by 45 degrees about (25, 25).
    device->DrawPicture(white, WHOLE, {glm::vec2{25, 15}, {35, 25}, {25, 35}, {15, 25}},
                        {0, 1, 0, 1});
    device->FinishFrame();
    // Half of 255 over black is 127.5, rounded to 128; the screen itself stays opaque.
    EXPECT_EQ(At(screen, 5, 5), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(At(screen, 12, 12), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(screen, 25, 25), (Rgba{0, 255, 0, 255}));
    // The point is inside the square that encloses the diamond, but 8 + 8 = 16 steps from its
    // centre where the edge is at 10. Filling the enclosing square would colour it.
    EXPECT_EQ(At(screen, 17, 17), (Rgba{0, 0, 0, 255})) << "the diamond's corner is cut off";
}

TEST(RenderDeviceTest, TheClipKeepsDrawingInsideItsRectangle) {
    Texture screen("Screen", 20, 20);
    auto device = RenderDevice::ForPicture(screen);
    device->Clear({0, 0, 0, 1});
    device->SetClip(PixelRect{0, 0, 10, 20});
    // The polygon covers the whole screen, so the black right half is due to the clip alone.
    device->FillPolygon(
        std::array<glm::vec2, 4>{glm::vec2{0, 0}, {20, 0}, {20, 20}, {0, 20}}.data(), 4,
        {1, 1, 1, 1});
    device->FinishFrame();
    EXPECT_EQ(At(screen, 5, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(screen, 15, 10), (Rgba{0, 0, 0, 255}));
}

// A large picture reaching past the screen's edges, as the hunt's ground does, turned when the
// player twists the map: only what shows is drawn, mapped as the whole picture maps it.
TEST(RenderDeviceTest, ATurnedPictureReachingPastTheScreenIsDrawnWhereItShows) {
    Texture screen("Screen", 1080, 1920);
    auto device = RenderDevice::ForPicture(screen);
    device->Clear({0, 0, 0, 1});
    // Left half red, right half blue: the mapping shows in which side lands where.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            for (int v : x < 256 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255})
                pixels.push_back(static_cast<uint8_t>(v));
    const Texture halves("halves", 512, 512, std::move(pixels));
    const glm::vec2 centre{540, 960};
    const float turn = 0.3f;
    auto turned = [&](float x, float y) {
        // A turn about the centre; with rows counted downwards, a positive angle turns clockwise
        // on the screen.
        return centre + glm::vec2{x * std::cos(turn) - y * std::sin(turn),
                                  x * std::sin(turn) + y * std::cos(turn)};
    };
    // Given in the picture's order: top left, top right, bottom right, bottom left. Turned, they
    // span from about x = -336 to 1416 on a screen 1080 wide, so two corners lie outside.
    const std::array<glm::vec2, 4> corners{turned(-700, -700), turned(700, -700), turned(700, 700),
                                           turned(-700, 700)};
    device->DrawPicture(halves, {0, 0, 512, 512}, corners, {1, 1, 1, 1});
    device->FinishFrame();
    auto at = [&](glm::vec2 p) { return At(screen, static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_EQ(at(turned(-300, 0)), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(turned(300, 0)), (Rgba{0, 0, 255, 255}));
    // This lands near (630, 328), right of the screen's centre yet in the picture's left half, so
    // red shows that the mapping turned along with the outline.
    EXPECT_EQ(at(turned(-100, -630)), (Rgba{255, 0, 0, 255})) << "near the top edge";
    EXPECT_EQ(At(screen, 0, 0), (Rgba{0, 0, 0, 255})) << "outside the turned square";

    // Upright, stretched and cut by the left edge: the halves meet where the whole would put
    // them, and faded it lets the black through.
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        // Without this the faded pass would blend with the opaque one before it, not with black.
        device->Clear({0, 0, 0, 1});
        // The picture runs from x = -400 to 600, so its halves meet at -400 + 500 = 100. The
        // checks stand three pixels either side of that, and on either side of the right edge.
        device->DrawPicture(halves, {0, 0, 512, 512}, PixelRect{-400, 100, 1000, 500},
                            {1, 1, 1, alpha});
        device->FinishFrame();
        const int red = alpha < 1 ? 128 : 255;
        EXPECT_EQ(At(screen, 0, 300), (Rgba{red, 0, 0, 255}));
        EXPECT_EQ(At(screen, 97, 300), (Rgba{red, 0, 0, 255}));
        EXPECT_EQ(At(screen, 103, 300), (Rgba{0, 0, red, 255}));
        EXPECT_EQ(At(screen, 599, 599), (Rgba{0, 0, red, 255}));
        EXPECT_EQ(At(screen, 601, 300), (Rgba{0, 0, 0, 255}));
    }
}

// A picture drawn in bands is the picture drawn whole, pixel for pixel: pictures stretched by
// a whole or a broken factor, opaque, see-through or faded, inside the picture or cut by its
// edge, a turned one, and a picture that exists only as its texels.
TEST(RenderDeviceTest, APictureDrawnInBandsIsThePictureDrawnWhole) {
    std::vector<uint8_t> noise(37 * 23 * 4);
    // A fixed seed gives the same noise on each run, so a difference can be reproduced.
    uint32_t seed = 7;
    for (size_t i = 0; i < noise.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        noise[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : seed >> 24);
    }
    const Texture opaque("noise", 37, 23, noise);
    // Lowers the alpha of every second texel. As a row has 37 of them, an odd number, the
    // see-through ones form a checkerboard.
    for (size_t i = 3; i < noise.size(); i += 8) noise[i] = 90;
    const Texture seeThrough("holes", 37, 23, noise);
    const Rect whole{0, 0, 37, 23};
    // One list of calls serves both devices, with places given in the whole picture's coordinates;
    // the device has to shift them to its band. The second draw stretches by exactly 2, the first
    // by about 3.8 and 3.9.
    auto draw = [&](RenderDevice& device) {
        device.Clear({0.1f, 0.2f, 0.3f, 1});
        device.DrawPicture(opaque, whole, PixelRect{0, 0, 140, 90}, {1, 1, 1, 1});
        device.DrawPicture(opaque, whole, PixelRect{10, 7, 74, 46}, {1, 1, 1, 0.5f});
        device.DrawPicture(seeThrough, whole, PixelRect{-9, 40, 101, 63}, {1, 1, 1, 1});
        device.DrawPicture(seeThrough, {3, 2, 20, 17}, PixelRect{90, -5, 55, 33}, {1, 0.5f, 1, 1});
        device.DrawPicture(opaque, whole, {glm::vec2{100, 20}, {130, 40}, {110, 70}, {80, 50}},
                           {1, 1, 1, 1});
        device.DrawGenerated(
            {13, 9},
            [](int x, int y, uint8_t* rgba) {
                rgba[0] = static_cast<uint8_t>(x * 19);
                rgba[1] = static_cast<uint8_t>(y * 27);
                rgba[2] = 200;
                rgba[3] = 255;
            },
            PixelRect{60, 60, 70, 29});
    };
    Texture whole1("whole", 140, 90);
    {
        // A band as tall as the picture, so the reference is made by the same kind of device and
        // differs only in not being split.
        std::unique_ptr<RenderDevice> device = RenderDevice::ForPictureBand(whole1, {140, 90});
        ASSERT_TRUE(device);
        draw(*device);
        device->FinishFrame();
    }
    Texture banded("banded", 140, 90);
    Texture band("band", 140, 16);
    std::unique_ptr<RenderDevice> device = RenderDevice::ForPictureBand(band, {140, 90});
    for (int top = 0; top < 90; top += 16) {
        // Set before drawing, since it decides which rows the following calls land on. The whole
        // list is then drawn again for each band.
        device->ShowRowsFrom(top);
        draw(*device);
        device->FinishFrame();
        // Bands start at 0, 16 and so on to 80, where only 10 rows are left; the band's other 6
        // lie below the picture and are not copied.
        const int rows = std::min(16, 90 - top);
        std::copy_n(band.Pixels().data(), static_cast<size_t>(rows) * 140 * 4,
                    banded.Pixels().data() + static_cast<size_t>(top) * 140 * 4);
    }
    // Compared byte for byte: even a rounding difference at a seam between bands fails.
    EXPECT_EQ(banded.Pixels(), whole1.Pixels());
}
