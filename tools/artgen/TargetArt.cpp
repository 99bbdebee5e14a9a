/*
 * Paints printable target pictures: a wall of random rock shards, a translucent emblem over it and
 * a title near the bottom. DrawTarget looks up a theme by name, seeds a Dice from it and runs
 * these steps back to front, since each covers part of the one before. The Dice is passed by
 * reference through the wall's helpers, so every number drawn shifts the ones after it, and adding
 * or removing a draw changes the rest of the wall. PrintPixels turns a printed length into pixels.
 */
#include "TargetArt.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Palette.h"

namespace artgen {
namespace {

constexpr float TAU = 6.2831853f;

// Name selects the theme and also the emblem's shape in DrawEmblem, so a new entry needs a branch
// there to get a shape of its own.
struct Theme {
    std::string_view Name;
    std::uint32_t Seed;
    Color Rock;    // the wall's base hue
    Color Accent;  // the emblem's
    const char* Title;
};

constexpr Theme THEMES[] = {
    {"RavokTarget", 11, NIGHT_DUSK, HERO_ORANGE, "RAVOK"},
    {"ComputerTarget", 23, VILLAIN_TEAL, SIGNAL_BLUE, "COMPUTADOR"},
    {"GarageTarget", 37, VILLAIN_SLATE, HERO_EMBER, "GARAGEM"},
    {"UniformTarget", 41, VILLAIN_PLUM, HERO_GOLD, "UNIFORMES"},
};

// An unknown name is no error: it gets the plain theme. That one is static because the function
// returns a reference, which must outlive the call.
const Theme& ThemeOf(std::string_view name) {
    for (const Theme& t : THEMES)
        if (t.Name == name) return t;
    static const Theme plain{"", 7, NIGHT_DEEP, HERO_AMBER, ""};
    return plain;
}

// Maps the raw engine output by hand: the standard fixes the sequence of mt19937, but leaves the
// algorithms of its distributions to each library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine(seed) {}
    // Works in steps of a millionth of the range, with hi left out save for rounding: a remainder
    // of 250000 on -0.3 to 0.3 gives -0.15.
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(engine() % 1000000u) / 1e6f;
    }
    // Both ends are included, and hi must not be below lo. Int(3, 7) takes the remainder by 5, so
    // 0 to 4 becomes 3 to 7.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(engine() % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::mt19937 engine;
};

// A jagged shard: corners around a centre at random radii and angles.
Shape Shard(Dice& dice, Point centre, float size) {
    const int corners = dice.Int(3, 7);
    std::vector<Point> points;
    const float start = dice.Uniform(0, TAU);
    for (int i = 0; i < corners; ++i) {
        // The jitter stays under half a step, so the corners keep their order round the centre and
        // the outline can't cross itself. With 5 corners the step is 72 degrees, the jitter up to
        // 21.6, and neighbours stay at least 28.8 apart.
        const float a = start + TAU * (static_cast<float>(i) + dice.Uniform(-0.3f, 0.3f)) / corners;
        const float r = size * dice.Uniform(0.45f, 1.0f);
        points.push_back({centre.X + r * std::cos(a), centre.Y + r * std::sin(a)});
    }
    return Polygon(std::move(points));
}

// The rock colour at a random lightness: dark and light shards side by side read in grey too.
Color RockColour(Dice& dice, const Theme& theme) {
    // Lightness 0.2 darkens by 0.6 and 0.9 lightens by 0.6. The dark half starts at 0.3 or more,
    // which leaves a gap in tone between it and the light half. About one shard in eight then
    // leans to the accent.
    const float l = dice.Uniform(0, 1);
    Color c = l < 0.5f ? Darker(theme.Rock, 0.8f - l) : Lighter(theme.Rock, (l - 0.5f) * 1.5f);
    if (dice.Uniform(0, 1) < 0.12f) c = Mix(c, theme.Accent, 0.6f);
    return c;
}

void DrawWall(Canvas& canvas, Dice& dice, const Theme& theme) {
    // The base coat fills the whole canvas, so gaps between shards show rock.
    canvas.Fill(RoundedRect({0, 0, canvas.Width(), canvas.Height()}, 0),
                LinearGradient({0, 0}, Darker(theme.Rock, 0.5f), {0, canvas.Height()},
                               Darker(theme.Rock, 0.2f)));
    const float side = std::min(canvas.Width(), canvas.Height());
    // Large shards first, then smaller ones over them: texture at every scale the camera sees.
    for (float size : {0.22f, 0.11f, 0.055f, 0.028f, 0.014f}) {
        const float s = size * side;
        // Count grows as the size shrinks: on a square canvas 0.22 gives 10 shards and 0.014 gives
        // 2551, whatever the resolution.
        const int count = static_cast<int>(0.5f * canvas.Width() * canvas.Height() / (s * s));
        for (int i = 0; i < count; ++i) {
            // Centres may lie up to s outside the canvas, so shards also overlap its edges and the
            // border is as busy as the middle.
            const Point at{dice.Uniform(-s, canvas.Width() + s),
                           dice.Uniform(-s, canvas.Height() + s)};
            const Color c =
                WithAlpha(RockColour(dice, theme), static_cast<std::uint8_t>(dice.Int(170, 255)));
            const Point to{at.X + dice.Uniform(-s, s), at.Y + dice.Uniform(-s, s)};
            canvas.Fill(Shard(dice, at, s), LinearGradient(at, c, to, Darker(c, 0.35f)));
        }
    }
}

// The emblem of each scene, translucent so the wall's texture shows through it.
void DrawEmblem(Canvas& canvas, const Theme& theme) {
    const Point c = canvas.Centre();
    const float r = 0.3f * std::min(canvas.Width(), canvas.Height());
    const Color fill = WithAlpha(theme.Accent, 100);
    const Color rim = WithAlpha(Lighter(theme.Accent, 0.5f), 230);
    // The circle stays for a theme that no branch below names.
    Shape emblem = Circle(c, r);
    if (theme.Name == "RavokTarget") {
        emblem = Star(c, 5, r, 0.45f * r);
    } else if (theme.Name == "ComputerTarget") {
        emblem =
            Union(RoundedRect({c.X - r, c.Y - 0.7f * r, 2 * r, 1.3f * r}, 0.1f * r),
                  RoundedRect({c.X - 0.3f * r, c.Y + 0.6f * r, 0.6f * r, 0.35f * r}, 0.05f * r));
    } else if (theme.Name == "GarageTarget") {
        emblem = Union(RoundedRect({c.X - 1.1f * r, c.Y - 0.2f * r, 2.2f * r, 0.55f * r}, 0.2f * r),
                       Union(Circle({c.X - 0.65f * r, c.Y + 0.4f * r}, 0.28f * r),
                             Circle({c.X + 0.65f * r, c.Y + 0.4f * r}, 0.28f * r)));
        emblem = Union(emblem, Polygon({{c.X - 0.6f * r, c.Y - 0.2f * r},
                                        {c.X - 0.25f * r, c.Y - 0.6f * r},
                                        {c.X + 0.45f * r, c.Y - 0.6f * r},
                                        {c.X + 0.7f * r, c.Y - 0.2f * r}}));
    } else if (theme.Name == "UniformTarget") {
        for (int i = -1; i <= 1; ++i) {
            const float x = c.X + static_cast<float>(i) * 0.7f * r;
            const Shape capsule = Capsule({x, c.Y - 0.8f * r}, {x, c.Y + 0.8f * r}, 0.5f * r);
            // The first capsule replaces the default circle; the next two are joined to it.
            emblem = i == -1 ? capsule : Union(emblem, capsule);
        }
    }
    // The rim is only the band outside the emblem, so the translucent fill never overlaps it and
    // tints it.
    canvas.Fill(Subtract(Grow(emblem, 0.04f * r), emblem), Solid(rim));
    canvas.Fill(emblem,
                RadialGradient(c, 1.2f * r, WithAlpha(Lighter(theme.Accent, 0.3f), 120), fill));
}

}  // namespace

// Metres to inches to dots, rounded to the nearest pixel: 0.254 m is 10 inches, so 10 * PRINT_DPI.
int PrintPixels(float metres) {
    return static_cast<int>(std::lround(metres / 0.0254f * PRINT_DPI));
}

void DrawTarget(Canvas& canvas, std::string_view name) {
    const Theme& theme = ThemeOf(name);
    Dice dice(theme.Seed);
    DrawWall(canvas, dice, theme);
    DrawEmblem(canvas, theme);
    if (*theme.Title) {
        const float size = 0.07f * std::min(canvas.Width(), canvas.Height());
        const Point at{canvas.Width() / 2, canvas.Height() - 1.4f * size};
        // The shadow goes first, shifted by 6% of the text size, so the gold title covers all but
        // its edge.
        canvas.Text(theme.Title, {at.X + 0.06f * size, at.Y + 0.06f * size}, size,
                    Solid(WithAlpha(INK, 200)));
        canvas.Text(theme.Title, at, size, Solid(HERO_GOLD));
    }
}

}  // namespace artgen
