/*
 * Paints the interface pieces, icons, full scenes and map art as stacks of filled shapes laid from
 * back to front, so the order of the calls decides what covers what. Many drawings are designed at
 * a fixed width (64 units for icons, 360 for scenes, 48 for grass) and multiplied by k, the
 * canvas's width over that design width. The glyph functions only build shapes in the 64-unit
 * frame; DrawIcon scales and paints them. Scenes lay a backdrop, then their subject, then the
 * title. Variation comes from a generator seeded afresh inside each drawing, so no state passes
 * between calls.
 */
#include "Drawings.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "CharacterArt.h"

namespace artgen {

namespace {

// A fixed-seed xorshift generator: the same tuft on every run and every machine.
class Dice {
public:
    // A state of zero would stay zero through every shift and xor, and each draw would return low,
    // so seed 0 is swapped for a nonzero constant.
    explicit Dice(std::uint32_t seed) : state(seed == 0 ? 0x9e3779b9u : seed) {}
    // A number in [low, high).
    float Next(float low, float high) {
        // The three shifts must keep their order and distances, or every seeded drawing changes.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits fit a float exactly, and dividing them by 2 to the 24th gives a
        // fraction below 1. With 8388608 in those bits the fraction is 0.5, so a range of -2 to 2
        // gives 0.
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state;
};

Point Add(Point a, Point b) { return {a.X + b.X, a.Y + b.Y}; }

Box Whole(const Canvas& canvas) { return {0, 0, canvas.Width(), canvas.Height()}; }

Shape Rect(Box box) { return RoundedRect(box, 0); }

// Text with a soft dark copy a little below it, so it reads on any colour.
void ShadowedText(Canvas& canvas, std::string_view text, Point centre, float size,
                  const Paint& paint, bool bold = true) {
    // The copy drops by a twentieth of the size, 1 unit for text of 20, so the shadow keeps its
    // proportion. It goes first because the real text has to cover it.
    canvas.Text(text, Add(centre, {0, size * 0.05f}), size, Solid(WithAlpha(INK, 120)), bold);
    canvas.Text(text, centre, size, paint, bold);
}

// Night sky with a fan of light from the top and comic halftone dots towards the bottom.
void DrawBackdrop(Canvas& canvas, Color top, Color bottom, Color rays) {
    const float w = canvas.Width(), h = canvas.Height();
    canvas.Fill(Rect(Whole(canvas)), LinearGradient({0, 0}, top, {0, h}, bottom));
    // The rays meet a little above the top edge, so their crowded origin stays out of the picture.
    const Point apex{w / 2, -h * 0.06f};
    // Nine wedges start at 0.16 pi and step by 0.08 pi, so the last runs from 0.80 to 0.835 pi.
    // That leaves nearly equal gaps on both sides of straight down, which is 0.5 pi.
    canvas.Fill(Fan(apex, 0.16f * std::numbers::pi_v<float>, 0.08f * std::numbers::pi_v<float>,
                    0.035f * std::numbers::pi_v<float>, 9, Whole(canvas)),
                LinearGradient(apex, rays, {apex.X, h}, WithAlpha(rays, 0)));
    // On a canvas 360 wide the dots stand 10 apart and grow from nothing to a radius of about 3.3,
    // so even the lowest row does not touch.
    canvas.Fill(Halftone({0, h * 0.55f, w, h * 0.45f}, w / 36, 0, w / 110),
                Solid(WithAlpha(Lighter(bottom, 0.3f), 90)));
    // Darkens the edges and leaves the middle clear. It comes last so that the rays and dots are
    // dimmed along with the sky.
    canvas.Fill(Rect(Whole(canvas)), RadialGradient({w / 2, h * 0.45f}, h * 0.7f,
                                                    WithAlpha(BLACK, 0), WithAlpha(BLACK, 110)));
}

struct ButtonStyle {
    Color Top, Bottom, Border, Lip;
    float Drop;  // how far the face sinks onto its lip
    bool Glow;
    bool Gloss;
};

// The normal look stands after the switch, so it also serves a value that matches no case.
ButtonStyle StyleOf(ButtonState state) {
    const Color o = HERO_ORANGE;
    switch (state) {
        case ButtonState::HIGHLIGHTED:
            return {.Top = Lighter(o, 0.4f),
                    .Bottom = o,
                    .Border = HERO_GOLD,
                    .Lip = Darker(o, 0.45f),
                    .Drop = 0,
                    .Glow = true,
                    .Gloss = true};
        case ButtonState::PRESSED:
            // The lip shows 4 units below a raised face. Sinking the face by 3 leaves 1 unit of it
            // visible, which reads as pushed in.
            return {.Top = Darker(o, 0.1f),
                    .Bottom = Darker(o, 0.3f),
                    .Border = Darker(o, 0.5f),
                    .Lip = Darker(o, 0.55f),
                    .Drop = 3,
                    .Glow = false,
                    .Gloss = false};
        case ButtonState::DISABLED:
            // Plain greys instead of shades of the orange; the alpha left out of each takes
            // Color's default of 255.
            return {.Top = {178, 174, 170},
                    .Bottom = {140, 136, 132},
                    .Border = {112, 108, 106},
                    .Lip = {96, 92, 90},
                    .Drop = 0,
                    .Glow = false,
                    .Gloss = false};
        case ButtonState::NORMAL:
            break;
    }
    return {.Top = Lighter(o, 0.3f),
            .Bottom = Darker(o, 0.08f),
            .Border = Darker(o, 0.45f),
            .Lip = Darker(o, 0.5f),
            .Drop = 0,
            .Glow = false,
            .Gloss = true};
}

// A footprint with the toes up: for a y of 38 the sole covers 26 to 42 and the heel 42.5 to 50.5,
// and the half-unit gap keeps them apart.
Shape Foot(Point at) {
    return Union(Ellipse({at.X, at.Y - 4}, 5.5f, 8), Circle({at.X, at.Y + 8.5f}, 4));
}

void DrawSkyline(Canvas& canvas, float baseY) {
    struct Building {
        float X, W, H;
    };
    // In a frame 360 wide, with heights measured up from baseY. Each building starts 4 units
    // before the previous one ends, and the row runs from -4 to 366, so no sky shows between the
    // walls or at the sides.
    static constexpr Building BUILDINGS[] = {{-4, 46, 120},  {38, 38, 180},  {72, 56, 96},
                                             {124, 34, 210}, {154, 60, 140}, {210, 40, 250},
                                             {246, 52, 110}, {294, 30, 170}, {320, 46, 126}};
    const float k = canvas.Width() / 360;
    const Color wall = Darker(NIGHT_DEEP, 0.35f);
    canvas.Fill(Rect({0, baseY, canvas.Width(), canvas.Height() - baseY}), Solid(wall));
    // One generator serves the whole row, so changing a building's size or place in the table also
    // changes which windows are lit in those after it.
    Dice lit(7);
    for (const Building& b : BUILDINGS) {
        const Box box{b.X * k, baseY - b.H * k, b.W * k, b.H * k};
        canvas.Fill(Rect(box), Solid(wall));
        // The limits keep each window, 5 by 7, at least 5 units from the ground line and from the
        // right wall, which also clears the 4 units the next building covers. A building 46 wide
        // gets columns at 6, 17 and 28; 39 is past the limit of 36.
        for (float y = box.Y + 10 * k; y < baseY - 12 * k; y += 14 * k) {
            for (float x = box.X + 6 * k; x < box.X + box.W - 10 * k; x += 11 * k) {
                if (lit.Next(0, 1) < 0.45f) {
                    canvas.Fill(Rect({x, y, 5 * k, 7 * k}), Solid(WithAlpha(HERO_GOLD, 210)));
                }
            }
        }
    }
}

}  // namespace

// Expects the glyph in a frame of 64 by 64 units, centred on (32, 32). The scale follows the
// canvas's width alone, so the canvas should be square. The label, if there is one, is written
// over the middle of the glyph.
void DrawIcon(Canvas& canvas, Color badge, const Shape& glyph, std::string_view label) {
    const float k = canvas.Width() / 64;
    // Scale changes only the shape. The feather, and the gradient's points below, are in canvas
    // units and need their own factor k.
    canvas.Fill(Scale(Circle({32, 34}, 28), k), Solid(WithAlpha(BLACK, 80)), 3 * k);
    canvas.Fill(Scale(Circle({32, 32}, 28), k), LinearGradient({0, 4 * k}, Lighter(badge, 0.25f),
                                                               {0, 60 * k}, Darker(badge, 0.25f)));
    canvas.Fill(Scale(Ring({32, 32}, 26.5f, 2), k), Solid(WithAlpha(WHITE, 170)));
    // The shift comes before the scaling, so it is 1.5 units of the 64-unit frame and grows with
    // the icon.
    canvas.Fill(Scale(Translate(glyph, {0, 1.5f}), k), Solid(WithAlpha(INK, 70)));
    canvas.Fill(Scale(glyph, k), Solid(WHITE));
    if (!label.empty()) ShadowedText(canvas, label, {32 * k, 32 * k}, 15 * k, Solid(WHITE));
}

Shape ErrorGlyph() { return Union(Capsule({32, 16}, {32, 36}, 8), Circle({32, 46}, 4.5f)); }

// Both strokes use the point (28, 42), where their round ends merge into one smooth corner.
Shape TickGlyph() { return Union(Capsule({19, 33}, {28, 42}, 8), Capsule({28, 42}, {45, 23}, 8)); }

Shape WifiGlyph() {
    const Point base{32, 47};
    // A triangle opening 45 degrees to each side of straight up, which cuts the rings down to
    // arcs. Its top edge is 28 units above the base and the outer arc reaches only 23.5, so that
    // edge never clips it.
    const Shape wedge = Polygon({base, {4, 19}, {60, 19}});
    Shape arcs = Circle(base, 4.5f);
    for (float r : {12.0f, 21.0f}) arcs = Union(arcs, Intersect(Ring(base, r, 5), wedge));
    return arcs;
}

Shape LockerGlyph() {
    const Shape body = RoundedRect({19, 29, 26, 21}, 4);
    // The upper half of a ring, carried on by two straight legs. The legs stand at 32 minus and
    // plus the ring's radius of 8.5, and run to 31 so that they sink into the body, whose top is
    // at 29.
    const Shape shackle = Union(
        Intersect(Ring({32, 28}, 8.5f, 4.5f), Rect({0, 0, 64, 28})),
        Union(Capsule({23.5f, 28}, {23.5f, 31}, 4.5f), Capsule({40.5f, 28}, {40.5f, 31}, 4.5f)));
    const Shape keyhole = Union(Circle({32, 37}, 3.2f),
                                Polygon({{30.6f, 38}, {33.4f, 38}, {34.4f, 45}, {29.6f, 45}}));
    // The keyhole is cut out after the union, so the badge's colour shows through it instead of
    // white.
    return Subtract(Union(body, shackle), keyhole);
}

// The right foot is 11 units higher than the left, as in mid-step.
Shape WalkGlyph() { return Union(Foot({24, 38}), Foot({40, 27})); }

Shape ArGlyph() {
    // A viewfinder: one bracket in each corner, opening towards the middle.
    auto bracket = [](float x, float y, float dx, float dy) {
        // dx and dy are signs that turn both arms inwards: from (47, 47) with -1 and -1 they run
        // to (40, 47) and (47, 40).
        return Union(Capsule({x, y}, {x + 7 * dx, y}, 3.5f),
                     Capsule({x, y}, {x, y + 7 * dy}, 3.5f));
    };
    return Union(Union(bracket(17, 17, 1, 1), bracket(47, 17, -1, 1)),
                 Union(bracket(17, 47, 1, -1), bracket(47, 47, -1, -1)));
}

void DrawButton(Canvas& canvas, ButtonState state) {
    const ButtonStyle style = StyleOf(state);
    const float w = canvas.Width(), h = canvas.Height();
    // Room around the face for the highlight glow, so every state has the same size.
    const float margin = 4, lip = 4, radius = 16;
    // Only the face takes the drop; the lip below keeps its place in every state. On a canvas of
    // 100 by 40 the face is 92 by 28 at y = 4, or y = 7 when pressed, and the lip lies at y = 8.
    const Box face{margin, margin + style.Drop, w - 2 * margin, h - 2 * margin - lip};
    if (style.Glow) {
        canvas.Fill(RoundedRect({margin, margin, face.W, face.H + lip}, radius),
                    Solid(WithAlpha(HERO_GOLD, 200)), 2 * margin);
    }
    canvas.Fill(RoundedRect({margin, margin + lip, face.W, face.H}, radius), Solid(style.Lip));
    const Shape outline = RoundedRect(face, radius);
    canvas.Fill(outline, Solid(style.Border));
    // Shrinking the outline leaves a rim 2.5 units wide in the border colour painted just before.
    const Shape inner = Grow(outline, -2.5f);
    canvas.Fill(inner, LinearGradient({0, face.Y}, style.Top, {0, face.Y + face.H}, style.Bottom));
    if (style.Gloss) {
        // Cut to the inner shape, so the shine over the upper 45 percent of the face never
        // lightens the border.
        canvas.Fill(Intersect(inner, Rect({0, 0, w, face.Y + face.H * 0.45f})),
                    Solid(WithAlpha(WHITE, 55)));
    }
}

void DrawPopupPanel(Canvas& canvas) {
    const float w = canvas.Width(), h = canvas.Height();
    const float margin = 8, radius = 20;
    // The extra 4 units at the bottom, with the margin, make room for the shadow, which lies 6
    // units lower than the panel and has a soft edge.
    const Box box{margin, margin, w - 2 * margin, h - 2 * margin - 4};
    canvas.Fill(RoundedRect({box.X, box.Y + 6, box.W, box.H}, radius), Solid(WithAlpha(BLACK, 120)),
                margin);
    const Shape frame = RoundedRect(box, radius);
    canvas.Fill(frame, LinearGradient({0, box.Y}, HERO_GOLD, {0, box.Y + box.H}, HERO_ORANGE));
    const Shape body = Grow(frame, -4);
    canvas.Fill(body, LinearGradient({0, box.Y}, Lighter(NIGHT_DUSK, 0.1f), {0, box.Y + box.H},
                                     NIGHT_DEEP));
    canvas.Fill(Intersect(Halftone(box, 8, 0, 2.4f), body),
                Solid(WithAlpha(Lighter(NIGHT_DUSK, 0.3f), 60)));
    canvas.Fill(Subtract(Grow(body, -6), Grow(body, -7.5f)), Solid(WithAlpha(WHITE, 40)));
}

void DrawInputField(Canvas& canvas) {
    const Shape frame = RoundedRect(Whole(canvas), 6);
    canvas.Fill(frame, LinearGradient({0, 0}, HERO_GOLD, {0, canvas.Height()}, HERO_ORANGE));
    // The gold frame stays visible only where this smaller body does not cover it, so
    // INPUT_FIELD_FRAME is the width of the rim.
    canvas.Fill(Grow(frame, -INPUT_FIELD_FRAME), LinearGradient({0, 0}, Lighter(NIGHT_DEEP, 0.06f),
                                                                {0, canvas.Height()}, NIGHT_DEEP));
}

void DrawScreenBackground(Canvas& canvas) {
    DrawBackdrop(canvas, NIGHT_DEEP, NIGHT_DUSK, WithAlpha(HERO_ORANGE, 40));
}

namespace {

// "RAVOK" and its line across the top of a full picture.
void DrawGameTitle(Canvas& canvas) {
    // Sizes and heights depend on the width alone, so the title keeps its distance from the top on
    // a canvas of any height. Callers draw it after the scene, which would otherwise cover it.
    const float w = canvas.Width(), k = w / 360;
    ShadowedText(canvas, "RAVOK", {w / 2, 96 * k}, 70 * k,
                 LinearGradient({0, 70 * k}, HERO_GOLD, {0, 122 * k}, HERO_ORANGE));
    ShadowedText(canvas, "A caçada aos vilões", {w / 2, 146 * k}, 18 * k,
                 Solid(WithAlpha(WHITE, 220)), false);
}

// The hero signal, its beam rising from the rooftops at beamX.
void DrawSignal(Canvas& canvas, Point signal, float beamX, float baseY) {
    const float k = canvas.Width() / 360;
    // A beam 14 units wide at its foot that ends at two opposite points close to the rim of the
    // 56-unit disc. Callers paint the skyline afterwards, so that the buildings hide the foot.
    canvas.Fill(
        Polygon({{beamX, baseY},
                 {beamX + 14 * k, baseY},
                 {signal.X + 44 * k, signal.Y + 36 * k},
                 {signal.X - 40 * k, signal.Y - 42 * k}}),
        LinearGradient({0, baseY}, WithAlpha(HERO_GOLD, 150), signal, WithAlpha(HERO_GOLD, 40)));
    canvas.Fill(Circle(signal, 62 * k), Solid(WithAlpha(HERO_GOLD, 120)), 24 * k);
    canvas.Fill(Circle(signal, 56 * k), Solid(WithAlpha(HERO_GOLD, 225)));
    canvas.Text("R", signal, 80 * k, Solid(WithAlpha(INK, 220)));
}

// Ravok's shield with its "R", drawn in a 360-unit frame (the loading screen's) scaled by k
// and moved by offset.
void DrawShield(Canvas& canvas, Point offset, float k) {
    // Scaled about the origin first and moved second, so offset is in canvas units and is not
    // multiplied by k.
    const Shape shield = Translate(
        Scale(Polygon({{92, 236}, {180, 212}, {268, 236}, {262, 336}, {180, 446}, {98, 336}}), k),
        offset);
    // Applies the same mapping to single points, because gradients and text do not move with the
    // shape.
    auto at = [&](float x, float y) { return Point{offset.X + x * k, offset.Y + y * k}; };
    // Two grown copies lie under the shield: the gold one shows as a band 6 units wide, and the
    // dark one as 4 more around it.
    canvas.Fill(Grow(shield, 10 * k), Solid(WithAlpha(INK, 200)));
    canvas.Fill(Grow(shield, 6 * k),
                LinearGradient(at(0, 210), HERO_GOLD, at(0, 450), Darker(HERO_AMBER, 0.3f)));
    canvas.Fill(shield, LinearGradient(at(0, 220), Lighter(HERO_ORANGE, 0.2f), at(0, 440),
                                       Darker(HERO_EMBER, 0.2f)));
    // The shield's bounds are already scaled and moved, so only the spacing and the radii still
    // need k.
    canvas.Fill(Intersect(Halftone(shield.Bounds, 8 * k, 0.3f * k, 2.6f * k), shield),
                Solid(WithAlpha(Darker(HERO_EMBER, 0.4f), 90)));
    ShadowedText(canvas, "R", at(180, 318), 150 * k, Solid(WHITE));
}

// A loading picture's theme under the game's title.
void DrawTitledScene(Canvas& canvas, LoadingTheme theme) {
    const float w = canvas.Width(), h = canvas.Height(), k = w / 360;
    switch (theme) {
        case LoadingTheme::HERO: {
            DrawBackdrop(canvas, NIGHT_DEEP, Darker(HERO_EMBER, 0.45f), WithAlpha(HERO_GOLD, 60));
            const Point c{w / 2, 330 * k};
            canvas.Fill(Circle(c, 130 * k), Solid(WithAlpha(HERO_GOLD, 90)), 80 * k);
            DrawShield(canvas, {0, 0}, k);
            break;
        }
        case LoadingTheme::CITY: {
            DrawBackdrop(canvas, NIGHT_DEEP, Darker(HERO_EMBER, 0.2f), WithAlpha(HERO_AMBER, 30));
            const float baseY = h - 110 * k;
            DrawSignal(canvas, {150 * k, 250 * k}, 244 * k, baseY);
            DrawSkyline(canvas, baseY);
            break;
        }
        case LoadingTheme::VILLAINS: {
            DrawBackdrop(canvas, Darker(VILLAIN_TEAL, 0.75f), Darker(VILLAIN_PURPLE, 0.45f),
                         WithAlpha(VILLAIN_TOXIC, 45));
            canvas.Fill(Circle({90 * k, 470 * k}, 120 * k), Solid(WithAlpha(VILLAIN_TOXIC, 60)),
                        90 * k);
            canvas.Fill(Circle({280 * k, 260 * k}, 110 * k), Solid(WithAlpha(VILLAIN_VIOLET, 70)),
                        90 * k);
            // Counts the villains drawn, not the places in the roster, so skipped heroes leave no
            // holes in the grid.
            int placed = 0;
            for (const Look& look : ROSTER) {
                if (look.Hero) continue;
                const float x = (70 + 110 * (placed % 3)) * k;
                // Two rows of three: the fourth villain, with placed at 3, goes to (70, 392). The
                // grid holds six; a seventh would land on top of the fourth.
                const float y = (placed < 3 ? 282 : 392) * k;
                DrawMedallion(canvas, look, {x, y}, 46 * k);
                ++placed;
            }
            ShadowedText(canvas, "Os vilões estão à solta!", {w / 2, 486 * k}, 21 * k,
                         Solid(Lighter(VILLAIN_TOXIC, 0.55f)));
            break;
        }
    }
    DrawGameTitle(canvas);
}

}  // namespace

void DrawLoading(Canvas& canvas, LoadingTheme theme) {
    DrawTitledScene(canvas, theme);
    const float w = canvas.Width(), h = canvas.Height(), k = w / 360;
    // Measured up from the bottom edge, unlike the title, so it stays near the bottom on a tall
    // screen. In the city scene it falls within the dark strip, 110 units high, under the
    // buildings.
    ShadowedText(canvas, "Carregando…", {w / 2, h - 56 * k}, 20 * k, Solid(WHITE), false);
}

void DrawEventBanner(Canvas& canvas) {
    const float h = canvas.Height(), k = canvas.Width() / 360;
    DrawBackdrop(canvas, NIGHT_DEEP, Darker(HERO_EMBER, 0.2f), WithAlpha(HERO_AMBER, 30));
    // The signal over the low roofs on the right, clear of the title and the towers.
    const float baseY = h - 12 * k;
    DrawSignal(canvas, {282 * k, 218 * k}, 90 * k, baseY);
    DrawSkyline(canvas, baseY);
    DrawGameTitle(canvas);
}

void DrawAppIcon(Canvas& canvas, bool maskable) {
    const float w = canvas.Width();
    // The shield spans 212 to 446 of its frame, 180 across its middle. A maskable icon keeps it
    // inside the middle circle every launcher's mask leaves (four fifths of the width); the
    // plain one fills the square more.
    const float k = w * (maskable ? 0.5f : 0.68f) / 234;
    // The width stands in for the height as well, so the canvas is expected to be square.
    const Point centre{w / 2, w / 2};
    if (maskable) {
        DrawBackdrop(canvas, NIGHT_DEEP, Darker(HERO_EMBER, 0.45f), WithAlpha(HERO_GOLD, 60));
    } else {
        // Outside the rounded tile the plain icon stays transparent; the maskable one is painted
        // to its edges, since the launcher cuts the outline itself.
        const Shape tile = RoundedRect(Whole(canvas), w * 0.2f);
        canvas.Fill(tile, LinearGradient({0, 0}, NIGHT_DEEP, {0, w}, Darker(HERO_EMBER, 0.45f)));
    }
    canvas.Fill(Circle(centre, w * 0.36f), Solid(WithAlpha(HERO_GOLD, 80)), w * 0.2f);
    // Puts the frame's point (180, 329), the middle of the shield's box, on the centre of the
    // icon.
    DrawShield(canvas, {centre.X - 180 * k, centre.Y - 329 * k}, k);
}

void DrawFade(Canvas& canvas) { canvas.Fill(Rect(Whole(canvas)), Solid(BLACK)); }

void DrawGrassTuft(Canvas& canvas, std::uint32_t seed, int blades) {
    const float w = canvas.Width(), h = canvas.Height(), k = w / 48;
    const float baseY = h - 4 * k;
    canvas.Fill(Ellipse({w / 2, baseY}, w * 0.38f, 3 * k), Solid(WithAlpha(BLACK, 60)), 2 * k);
    Dice dice(seed);
    for (int i = 0; i < blades; ++i) {
        // Each blade gets an even slot in the middle 60 percent of the width, then a shift of up
        // to 2 units. Three blades on a canvas 48 wide start from 14.4, 24 and 33.6. The draws in
        // this loop must keep their order, or every seed gives another tuft.
        const float x = w * (0.2f + 0.6f * (i + 0.5f) / blades) + dice.Next(-2, 2) * k;
        const float tall = dice.Next(16, 34) * k;
        // A quarter of the distance from the centre is added, so outer blades lean outwards and
        // the tuft spreads.
        const float lean = dice.Next(-4, 4) * k + (x - w / 2) * 0.25f;
        const float half = dice.Next(2.4f, 3.6f) * k;
        const Color tip = Mix(GRASS_DARK, GRASS_LIGHT, dice.Next(0.55f, 1));
        // The blade bends along a parabola and narrows to a point.
        std::vector<Point> outline;
        constexpr int STEPS = 6;
        // Goes up the right side, adds the tip, and comes down the left, since Polygon needs its
        // corners in order: 6 + 1 + 6 points. The tip is added apart because both sides would meet
        // there and give the same point twice.
        for (int side : {1, -1}) {
            for (int j = 0; j < STEPS; ++j) {
                const float t = static_cast<float>(side > 0 ? j : STEPS - 1 - j) / STEPS;
                outline.push_back({x + lean * t * t + side * half * (1 - t), baseY - tall * t});
            }
            if (side > 0) outline.push_back({x + lean, baseY - tall});
        }
        canvas.Fill(Polygon(std::move(outline)),
                    LinearGradient({0, baseY}, GRASS_DARK, {0, baseY - tall}, tip));
    }
}

void DrawPlayerMarker(Canvas& canvas) {
    const float k = canvas.Width() / 64;
    canvas.Fill(Scale(Circle({32, 32}, 26), k), Solid(WithAlpha(HERO_ORANGE, 90)), 9 * k);
    canvas.Fill(Scale(Circle({32, 33.5f}, 17), k), Solid(WithAlpha(BLACK, 90)), 2.5f * k);
    canvas.Fill(Scale(Circle({32, 32}, 17), k), Solid(WHITE));
    // The smaller disc leaves a white ring 3.5 units wide from the one beneath it.
    canvas.Fill(Scale(Circle({32, 32}, 13.5f), k),
                LinearGradient({0, 18 * k}, Lighter(HERO_ORANGE, 0.25f), {0, 46 * k},
                               Darker(HERO_ORANGE, 0.25f)));
    canvas.Fill(Scale(Polygon({{32, 21}, {40, 41}, {32, 36}, {24, 41}}), k), Solid(WHITE));
}

void DrawRadar(Canvas& canvas) {
    const Point c = canvas.Centre();
    // Leaves 2 units free around the dial. Line widths here are in canvas units and do not grow
    // with the canvas as the radius does.
    const float r = canvas.Width() / 2 - 2;
    canvas.Fill(Circle(c, r),
                RadialGradient(c, r, WithAlpha(HERO_ORANGE, 15), WithAlpha(HERO_ORANGE, 70)));
    // A sector from straight up to the diagonal on the right. The triangle's corners lie well
    // beyond the circle, so the circle alone shapes the outer edge. The gradient gives alpha 90 at
    // the top of the rim and falls to 50 along the diagonal.
    canvas.Fill(
        Intersect(Circle(c, r), Polygon({c, {c.X, c.Y - 2 * r}, {c.X + 2 * r, c.Y - 2 * r}})),
        LinearGradient({c.X + r, c.Y}, WithAlpha(HERO_AMBER, 10), {c.X, c.Y - r},
                       WithAlpha(HERO_AMBER, 90)));
    canvas.Fill(Capsule({c.X, c.Y - r}, {c.X, c.Y + r}, 1.2f), Solid(WithAlpha(HERO_ORANGE, 90)));
    canvas.Fill(Capsule({c.X - r, c.Y}, {c.X + r, c.Y}, 1.2f), Solid(WithAlpha(HERO_ORANGE, 90)));
    for (float f : {1.0f / 3, 2.0f / 3})
        canvas.Fill(Ring(c, r * f, 1.5f), Solid(WithAlpha(HERO_ORANGE, 130)));
    // Centred half its width inside r, so its outer edge falls exactly on the dial's edge.
    canvas.Fill(Ring(c, r - 1.5f, 3), Solid(WithAlpha(HERO_ORANGE, 230)));
}

void DrawMapGround(Canvas& canvas) {
    const float w = canvas.Width(), h = canvas.Height();
    canvas.Fill(Rect(Whole(canvas)), Solid(Mix(GRASS_DARK, GRASS_LIGHT, 0.45f)));
    Dice dice(4099u);
    for (int i = 0; i < 14; ++i) {
        // Braces fix the order of the two draws, x before y; as arguments of an ordinary function
        // call their order would be open, and the ground could differ between compilers.
        const Point at{dice.Next(0, w), dice.Next(0, h)};
        const float r = dice.Next(0.06f, 0.16f) * w;
        const Color patch = Mix(GRASS_DARK, GRASS_LIGHT, dice.Next(0.2f, 0.7f));
        // The paint fades to nothing at the circle's own radius, so the patches blend without
        // visible outlines.
        canvas.Fill(Circle(at, r),
                    RadialGradient(at, r, WithAlpha(patch, 150), WithAlpha(patch, 0)));
    }
}

void DrawCrosshair(Canvas& canvas) {
    const float k = canvas.Width() / 64;
    Shape ticks = Union(Union(Capsule({32, 5}, {32, 17}, 3), Capsule({32, 47}, {32, 59}, 3)),
                        Union(Capsule({5, 32}, {17, 32}, 3), Capsule({47, 32}, {59, 32}, 3)));
    Shape mark = Union(Union(Ring({32, 32}, 19, 3), ticks), Circle({32, 32}, 2.5f));
    // The mark is grown by 2 units and painted dark and soft underneath, so the white mark stands
    // out on a bright view too. Growing before scaling keeps that margin in proportion to the
    // mark.
    canvas.Fill(Scale(Grow(mark, 2), k), Solid(WithAlpha(BLACK, 110)), 2 * k);
    canvas.Fill(Scale(mark, k), Solid(WHITE));
}

}  // namespace artgen
