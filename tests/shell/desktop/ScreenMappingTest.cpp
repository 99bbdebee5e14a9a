/*
 * Checks the arithmetic between a phone's screen and the desktop window that shows it. A portrait
 * screen size gives a window scale, the scale gives a window size, and Letterbox centres the
 * picture when the window has another shape. ScreenMapping builds on that picture to turn window
 * pixels, counted from the top left, into screen points counted from the bottom left, and has to
 * be told of each new window size through Resize.
 */
#include <gtest/gtest.h>

#include "shell/desktop/ScreenMapping.h"

namespace shell {
namespace {

constexpr PixelSize PHONE{1080, 1920};

TEST(ScreenMappingTest, ThePhoneStandsUpright) {
    EXPECT_EQ(PortraitScreen(1920, 1080), (PixelSize{1080, 1920}));
    EXPECT_EQ(PortraitScreen(1080, 1920), (PixelSize{1080, 1920}));
    // Zero and negative sides become 1, so later divisions by a side have something to divide by.
    EXPECT_EQ(PortraitScreen(0, -5), (PixelSize{1, 1}));
}

TEST(ScreenMappingTest, TheWindowFitsTheDesktopAndNeverGrowsThePhone) {
    struct Case {
        PixelSize Screen;
        PixelSize Desktop;
        float Scale;
    };
    // The smallest of four limits wins: 1, 900 over the screen's height, and the desktop's height
    // and width over the screen's. For the 400 wide desktop, 400/1080 is about 0.37, below
    // 900/1920, about 0.47.
    const Case cases[] = {
        {PHONE, {0, 0}, 900.0f / 1920},        // desktop unknown: at most 900 tall
        {PHONE, {2560, 1400}, 900.0f / 1920},  // a large desktop: still 900
        {PHONE, {1366, 720}, 720.0f / 1920},   // a short desktop
        {PHONE, {400, 2000}, 400.0f / 1080},   // a narrow one
        {{320, 480}, {0, 0}, 1.0f},            // a small phone keeps its pixels
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FitScale(c.Screen, c.Desktop), c.Scale)
            << c.Desktop.Width << "x" << c.Desktop.Height;
    // 1080 * 0.46875 is 506.25, which becomes 506 whole pixels.
    EXPECT_EQ(WindowSize(PHONE, 900.0f / 1920), (PixelSize{506, 900}));
    // 1080 * 0.0001 is about 0.1; a side never drops below one pixel.
    EXPECT_EQ(WindowSize(PHONE, 0.0001f), (PixelSize{1, 1}));
}

TEST(ScreenMappingTest, AnotherWindowShapeGetsBarsAroundTheCentredPicture) {
    // The height limits the scale to 960/1920 = 0.5, so the picture is 540 wide and the 460 left
    // over split into bars of 230.
    WindowRect wide = Letterbox(PHONE, {1000, 960});
    EXPECT_FLOAT_EQ(wide.X, 230);
    EXPECT_FLOAT_EQ(wide.Y, 0);
    EXPECT_FLOAT_EQ(wide.Width, 540);
    EXPECT_FLOAT_EQ(wide.Height, 960);
    WindowRect tall = Letterbox(PHONE, {540, 1200});
    EXPECT_FLOAT_EQ(tall.X, 0);
    EXPECT_FLOAT_EQ(tall.Y, 120);
    EXPECT_FLOAT_EQ(tall.Height, 960);
}

TEST(ScreenMappingTest, WindowPixelsBecomeScreenPointsFromTheBottomLeft) {
    struct Case {
        PixelSize Window;
        int X, Y;
        std::optional<glm::vec2> Screen;
    };
    // A pixel stands for its centre: at scale 0.5, x = 270 gives (270 + 0.5) / 0.5 = 541, and y =
    // 480 gives 1920 - 961 = 959. The picture's left edge, 230, belongs to it; its right edge, 230
    // + 540 = 770, is already bar.
    const Case cases[] = {
        {{540, 960}, 0, 0, glm::vec2(1, 1919)},       // top-left corner
        {{540, 960}, 539, 959, glm::vec2(1079, 1)},   // bottom-right corner
        {{540, 960}, 270, 480, glm::vec2(541, 959)},  // the middle
        {{1000, 960}, 230, 0, glm::vec2(1, 1919)},    // beside a bar
        {{1000, 960}, 229, 0, std::nullopt},          // on the left bar
        {{1000, 960}, 770, 0, std::nullopt},          // on the right bar
        {{540, 1200}, 0, 119, std::nullopt},          // on the top bar
        {{540, 1200}, 0, 120, glm::vec2(1, 1919)},    // just below it
        {{540, 960}, -1, 10, std::nullopt},           // off the window
    };
    for (const Case& c : cases) {
        ScreenMapping mapping(PHONE, c.Window);
        std::optional<glm::vec2> at = mapping.ToScreen(c.X, c.Y);
        ASSERT_EQ(at.has_value(), c.Screen.has_value()) << c.X << "," << c.Y;
        if (!at) continue;
        EXPECT_NEAR(at->x, c.Screen->x, 1e-3) << c.X << "," << c.Y;
        EXPECT_NEAR(at->y, c.Screen->y, 1e-3) << c.X << "," << c.Y;
    }
}

TEST(ScreenMappingTest, PixelsOffThePictureClampToTheScreensEdge) {
    ScreenMapping mapping(PHONE, {1000, 960});
    // Each axis is clamped alone: x lies on the left bar and becomes 0, while y maps as usual.
    EXPECT_EQ(mapping.ToScreenClamped(10, 480), glm::vec2(0, 959));
    EXPECT_EQ(mapping.ToScreenClamped(990, -40), glm::vec2(1080, 1920));
    // A window without area has no picture to map through: the strict call gives nothing, the
    // clamped one the screen's centre.
    mapping.Resize({0, 0});  // minimised
    EXPECT_EQ(mapping.ToScreen(0, 0), std::nullopt);
    EXPECT_EQ(mapping.ToScreenClamped(5, 5), glm::vec2(540, 960));
}

TEST(ScreenMappingTest, AResizedWindowMapsThroughItsNewPicture) {
    ScreenMapping mapping(PHONE, {540, 960});
    mapping.Resize({1080, 1920});
    // At scale 1 the half pixel of the centre shows: 1920 - 0.5 is 1919.5.
    EXPECT_EQ(mapping.ToScreen(0, 0), glm::vec2(0.5f, 1919.5f));
}

}  // namespace
}  // namespace shell
