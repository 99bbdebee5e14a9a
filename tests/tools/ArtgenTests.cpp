// The art generator: compositing of the canvas, the checks on the picture list, the characters'
// drawings, and that the resolution sets show the same pictures.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "CharacterArt.h"
#include "Palette.h"
#include "PictureTable.h"

namespace artgen {
namespace {

class ArtgenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

struct Rgba {
    int R, G, B, A;
};

Rgba PixelAt(const Canvas& canvas, int x, int y) {
    const SDL_Surface* s = canvas.Surface();
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(ArtgenTest, FillBlendsStraightAlphaAndAntiAliasesEdges) {
    struct Case {
        const char* What;
        Color Under;  // painted over the whole canvas first; alpha 0 leaves it transparent
        Color Over;
        Shape Region;
        int X, Y;
        Rgba Expected;
    };
    const Shape all = RoundedRect({0, 0, 8, 8}, 0);
    const Case cases[] = {
        {"half-transparent red over nothing keeps its colour",
         {0, 0, 0, 0},
         {255, 0, 0, 128},
         all,
         3,
         3,
         {255, 0, 0, 128}},
        {"half-transparent red over opaque blue mixes",
         {0, 0, 255, 255},
         {255, 0, 0, 128},
         all,
         3,
         3,
         {128, 0, 127, 255}},
        {"red over half-transparent blue",
         {0, 0, 255, 128},
         {255, 0, 0, 128},
         all,
         3,
         3,
         {170, 0, 85, 192}},
        {"a pixel half inside an edge is half covered",
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         RoundedRect({0, 0, 4.5f, 8}, 0),
         4,
         3,
         {255, 255, 255, 128}},
        {"a pixel outside the shape is untouched",
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         Circle({2, 2}, 1.5f),
         6,
         6,
         {0, 0, 0, 0}},
    };
    Fonts fonts(DEJAVU_FOLDER);
    for (const Case& c : cases) {
        Canvas canvas(8, 8, 1, fonts);
        if (c.Under.A > 0) canvas.Fill(all, Solid(c.Under));
        canvas.Fill(c.Region, Solid(c.Over));
        const Rgba got = PixelAt(canvas, c.X, c.Y);
        EXPECT_NEAR(got.R, c.Expected.R, 1) << c.What;
        EXPECT_NEAR(got.G, c.Expected.G, 1) << c.What;
        EXPECT_NEAR(got.B, c.Expected.B, 1) << c.What;
        EXPECT_NEAR(got.A, c.Expected.A, 1) << c.What;
    }
}

TEST_F(ArtgenTest, CheckPicturesRefusesListsTheGameCannotSwap) {
    auto draw = [](Canvas&) {};
    struct Case {
        const char* What;
        std::vector<Picture> List;
        std::string ExpectedStart;  // empty: the list is accepted
    };
    const Case cases[] = {
        {"distinct names in folders",
         {{"UI/button", 4, 4, "", draw}, {"Hunt/grass_a", 4, 4, "", draw}},
         ""},
        {"marker in a folder",
         {{"UI2x/button", 4, 4, "", draw}},
         "UI2x/button: holds the set marker \"2x\""},
        {"marker inside a name",
         {{"Icons/box4xl", 4, 4, "", draw}},
         "Icons/box4xl: holds the set marker \"4x\""},
        {"one name in two folders",
         {{"UI/ravok", 4, 4, "", draw}, {"Portraits/ravok", 4, 4, "", draw}},
         "Portraits/ravok: the name ravok is used twice"},
        {"empty size", {{"UI/fade", 0, 4, "", draw}}, "UI/fade: size is not positive"},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPictures(c.List), c.ExpectedStart) << c.What;
    EXPECT_EQ(CheckPictures(AllPictures()), "");
}

TEST_F(ArtgenTest, EveryCharacterHasItsPicturesUnderItsId) {
    std::vector<std::string> paths;
    for (const Picture& p : AllPictures()) paths.push_back(p.Path);
    auto has = [&](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    for (const Look& look : ROSTER) {
        const std::string id(look.Id);
        EXPECT_TRUE(has("Portraits/portrait_" + id)) << id;
        EXPECT_TRUE(has("Figures/figure_" + id)) << id;
        EXPECT_EQ(has("HuntIcons/mapicon_" + id), !look.Hero) << id;
    }
}

// Mean difference of two pictures of one size, premultiplied so that the colour of transparent
// pixels does not count; alpha only when alphaOnly.
double MeanDifference(const Canvas& a, const Canvas& b, bool alphaOnly = false) {
    const int w = a.Surface()->w, h = a.Surface()->h;
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            total += std::abs(p.A - q.A);
            if (!alphaOnly)
                total += (std::abs(p.R * p.A - q.R * q.A) + std::abs(p.G * p.A - q.G * q.A) +
                          std::abs(p.B * p.A - q.B * q.A)) /
                         255.0;
        }
    return total / (static_cast<double>(w) * h);
}

// Share of the row's pixels that are mostly opaque.
double OpaqueShare(const Canvas& canvas, int y) {
    int opaque = 0;
    for (int x = 0; x < canvas.Surface()->w; ++x) opaque += PixelAt(canvas, x, y).A > 128;
    return static_cast<double>(opaque) / canvas.Surface()->w;
}

TEST_F(ArtgenTest, EachCharacterStandsAsAFigureOfItsOwn) {
    Fonts fonts(DEJAVU_FOLDER);
    std::vector<std::unique_ptr<Canvas>> figures;
    for (const Look& look : ROSTER) {
        SCOPED_TRACE(std::string(look.Id));
        auto& figure = *figures.emplace_back(std::make_unique<Canvas>(128, 256, 1, fonts));
        DrawFigure(figure, look);
        // Feet on the bottom, the head below a free top edge, nothing cut at the sides.
        EXPECT_GT(OpaqueShare(figure, 250), 0.15);
        EXPECT_EQ(OpaqueShare(figure, 0), 0);
        EXPECT_GT(OpaqueShare(figure, 40), 0.1);
        for (int y = 0; y < 256; ++y) {
            EXPECT_LT(PixelAt(figure, 0, y).A, 8) << "row " << y;
            EXPECT_LT(PixelAt(figure, 127, y).A, 8) << "row " << y;
        }
    }
    // No two characters share one drawing: costume, colours or headgear set them apart.
    for (size_t i = 0; i < ROSTER.size(); ++i)
        for (size_t j = i + 1; j < ROSTER.size(); ++j)
            EXPECT_GT(MeanDifference(*figures[i], *figures[j]), 15.0)
                << ROSTER[i].Id << " and " << ROSTER[j].Id;
}

// On the hunt map the player is the hero's round portrait and the villains are their map icons:
// their outlines must differ, not only their colours.
TEST_F(ArtgenTest, VillainMapIconsDoNotLookLikeAHerosPortrait) {
    Fonts fonts(DEJAVU_FOLDER);
    for (const Look& hero : ROSTER) {
        if (!hero.Hero) continue;
        Canvas portrait(64, 64, 1, fonts);
        DrawMedallion(portrait, hero, portrait.Centre(), 32);
        for (const Look& villain : ROSTER) {
            if (villain.Hero) continue;
            Canvas icon(64, 64, 1, fonts);
            DrawMapIcon(icon, villain);
            EXPECT_GT(MeanDifference(portrait, icon, true), 20.0)
                << villain.Id << " against " << hero.Id;
            EXPECT_GT(MeanDifference(portrait, icon), 100.0)
                << villain.Id << " against " << hero.Id;
        }
    }
}

// A picture drawn in the 2x set and shrunk back must look like the 1x picture: a draw function
// that mixes up picture units and pixels shows here as a large difference.
TEST_F(ArtgenTest, TwoTimesSetShrinksToTheOneTimesPicture) {
    Fonts fonts(DEJAVU_FOLDER);
    for (const Picture& picture : AllPictures()) {
        Canvas small(picture.Width, picture.Height, 1, fonts);
        Canvas large(picture.Width, picture.Height, 2, fonts);
        picture.Draw(small);
        picture.Draw(large);
        ASSERT_EQ(large.Surface()->w, 2 * small.Surface()->w) << picture.Path;
        ASSERT_EQ(large.Surface()->h, 2 * small.Surface()->h) << picture.Path;
        double total = 0;
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                // Compare premultiplied, so the colour of transparent pixels does not count.
                double shrunk[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const Rgba p = PixelAt(large, 2 * x + dx, 2 * y + dy);
                        shrunk[0] += p.R * p.A / 255.0 / 4;
                        shrunk[1] += p.G * p.A / 255.0 / 4;
                        shrunk[2] += p.B * p.A / 255.0 / 4;
                        shrunk[3] += p.A / 4.0;
                    }
                }
                const Rgba q = PixelAt(small, x, y);
                total += std::abs(shrunk[0] - q.R * q.A / 255.0) +
                         std::abs(shrunk[1] - q.G * q.A / 255.0) +
                         std::abs(shrunk[2] - q.B * q.A / 255.0) + std::abs(shrunk[3] - q.A);
            }
        }
        const double meanDifference = total / (4.0 * picture.Width * picture.Height);
        EXPECT_LT(meanDifference, 4.0) << picture.Path;
    }
}

}  // namespace
}  // namespace artgen
