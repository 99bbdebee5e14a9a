/*
 * Paints a character as layered vector shapes in a 100 by 200 design box and places it on a canvas
 * at one of three framings. The public functions work out an origin, a scale and sometimes a clip,
 * hand them to a Painter, and run the shared DrawCharacter with it. The layers keep no depth of
 * their own, so call order decides what hides what: cape, collar, body, then head. The look's Hero
 * flag picks between two costumes and faces, and its Head value picks what is drawn behind and in
 * front of the face.
 */
#include "CharacterArt.h"

#include <optional>
#include <utility>
#include <vector>

namespace artgen {

namespace {

// Design units kept free above y = 0. With the box's 200 they make 208, so a canvas 208 high gets
// a scale of 1 and has y = 0 at 8 from the top.
constexpr float FIGURE_TOP_MARGIN = 8;

// Draws in the figure's design units: a point (x, y) lands at origin + (x, y) * k on the canvas,
// and every fill is cut to the clip when there is one.
class Painter {
public:
    // The clip is in canvas coordinates, already scaled, not in design units. The canvas is held
    // by reference and must outlive the Painter.
    Painter(Canvas& canvas, Point origin, float k, std::optional<Shape> clip = std::nullopt)
        : canvas(canvas), origin(origin), k(k), clip(std::move(clip)) {}

    // Positions go through P, which adds the origin; lengths, radii and feathers go through L,
    // which only scales. With origin (2, 8) and k = 2, P(50, 32) is (102, 72) while L(10) is 20.
    Point P(float x, float y) const { return {origin.X + x * k, origin.Y + y * k}; }
    float L(float length) const { return length * k; }

    Shape Circ(float x, float y, float r) const { return Circle(P(x, y), L(r)); }
    Shape Ell(float x, float y, float rx, float ry) const { return Ellipse(P(x, y), L(rx), L(ry)); }
    Shape Rect(float x, float y, float w, float h, float r = 0) const {
        return RoundedRect({P(x, y).X, P(x, y).Y, L(w), L(h)}, L(r));
    }
    Shape Caps(float x1, float y1, float x2, float y2, float thickness) const {
        return Capsule(P(x1, y1), P(x2, y2), L(thickness));
    }
    Shape Poly(std::initializer_list<Point> corners) const {
        std::vector<Point> mapped;
        for (Point c : corners) mapped.push_back(P(c.X, c.Y));
        return Polygon(std::move(mapped));
    }
    // The polygon and its mirror image across the figure's middle line.
    Shape Pair(std::initializer_list<Point> corners) const {
        std::vector<Point> left, right;
        for (Point c : corners) {
            left.push_back(P(c.X, c.Y));
            // Mirrors x about 50: a corner at x = 37 gets a partner at 63 with the same y. Callers
            // give the left half only.
            right.push_back(P(FIGURE_DESIGN_WIDTH - c.X, c.Y));
        }
        return Union(Polygon(std::move(left)), Polygon(std::move(right)));
    }
    Paint Vertical(float y0, Color top, float y1, Color bottom) const {
        return LinearGradient(P(0, y0), top, P(0, y1), bottom);
    }

    void Fill(const Shape& shape, const Paint& paint, float feather = 0) {
        // The clip is applied last, to shapes already grown, so an ink outline stops at it just as
        // the fill does.
        canvas.Fill(clip ? Intersect(shape, *clip) : shape, paint, L(feather));
    }
    // The shape with a dark comic outline around it.
    void Inked(const Shape& shape, const Paint& paint) {
        // The ink goes down first, 1.5 units larger all round, and the shape then covers all but
        // that border. A see-through paint would let the ink show through.
        Fill(Grow(shape, L(1.5f)), Solid(WithAlpha(INK, 235)));
        Fill(shape, paint);
    }

private:
    Canvas& canvas;
    Point origin;
    float k;
    std::optional<Shape> clip;
};

Paint Shaded(const Painter& p, Color c, float y0, float y1) {
    return p.Vertical(y0, Lighter(c, 0.25f), y1, Darker(c, 0.3f));
}

// Heroes' capes flow to a point at the back; villains' cloaks end in rags.
void DrawCape(Painter& p, const Look& look) {
    // Corners run round the outline from the left shoulder. The hem zigzags between y = 171 and
    // 179 for a hero, and more deeply, between 172 and 188, for a villain.
    const Shape cape =
        look.Hero
            ? p.Poly({{30, 58}, {70, 58}, {86, 178}, {68, 171}, {50, 179}, {32, 171}, {14, 178}})
            : p.Poly({{28, 56},
                      {72, 56},
                      {90, 182},
                      {80, 172},
                      {72, 186},
                      {62, 173},
                      {50, 188},
                      {38, 173},
                      {28, 186},
                      {20, 172},
                      {10, 182}});
    const Color top = look.Hero ? look.Trim : Darker(look.Main, 0.45f);
    const Color bottom = look.Hero ? Darker(look.Trim, 0.4f) : VILLAIN_RIM;
    p.Inked(cape, p.Vertical(58, top, 184, bottom));
}

// A villain's high collar behind the head.
void DrawCollar(Painter& p, const Look& look) {
    if (look.Hero) return;
    p.Inked(p.Poly({{28, 60}, {30, 30}, {42, 46}, {58, 46}, {70, 30}, {72, 60}}),
            p.Vertical(30, Lighter(look.Main, 0.15f), 60, Darker(look.Main, 0.5f)));
}

// Paired limbs are joined before inking, so the ink of both lies under both fills. Inked one after
// the other, the second boot's outline would spill onto the first, as they meet at x = 50. The
// torso reaches down to y = 120 and so covers the tops of the legs, which start at 116.
void DrawBody(Painter& p, const Look& look) {
    const Color legs = Darker(look.Main, look.Hero ? 0.3f : 0.5f);
    const Color sleeves = Darker(look.Main, 0.12f);
    // Legs and boots.
    p.Inked(Union(p.Caps(43, 116, 42, 178, 13), p.Caps(57, 116, 58, 178, 13)),
            Shaded(p, legs, 116, 180));
    p.Inked(Union(p.Rect(34, 166, 16, 29, 5), p.Rect(50, 166, 16, 29, 5)),
            Shaded(p, look.Trim, 166, 195));
    // Arms, then the torso over their shoulders, then the gloves.
    p.Inked(Union(p.Caps(29, 62, 22, 110, 11), p.Caps(71, 62, 78, 110, 11)),
            Shaded(p, sleeves, 60, 112));
    const Shape torso = look.Female
                            ? p.Poly({{33, 55}, {67, 55}, {61, 96}, {65, 120}, {35, 120}, {39, 96}})
                            : p.Poly({{28, 55}, {72, 55}, {65, 120}, {35, 120}});
    p.Inked(torso, Shaded(p, look.Main, 55, 120));
    // A light down the chest, for a rounded look.
    p.Fill(Intersect(p.Ell(46, 78, 9, 24), torso), Solid(WithAlpha(WHITE, 40)));
    p.Inked(Union(p.Circ(22, 114, 6.5f), p.Circ(78, 114, 6.5f)), Shaded(p, look.Trim, 107, 121));
    // Belt and buckle.
    p.Inked(p.Rect(35, 109, 30, 7, 2), Solid(look.Trim));
    // The buckle runs from y = 108 to 117, one unit past the belt's edges at 109 and 116.
    p.Fill(p.Rect(45.5f, 108, 9, 9, 2), Solid(look.Hero ? HERO_GOLD : Lighter(look.Main, 0.5f)));
    // The emblem: a hero's gold star, a villain's glowing four-pointed star.
    const Shape emblem = look.Hero ? Star(p.P(50, 82), 5, p.L(12), p.L(5))
                                   : Star(p.P(50, 82), 4, p.L(12), p.L(3.5f));
    p.Inked(emblem, Solid(look.Hero ? HERO_GOLD : Lighter(look.Main, 0.6f)));
    if (!look.Hero) {
        // Spiked shoulder plates.
        p.Inked(p.Pair({{22, 64}, {18, 48}, {30, 54}, {36, 60}, {30, 68}}),
                Shaded(p, VILLAIN_RIM, 48, 68));
    }
}

// Hair or hood behind the head: long hair, wild hair, spikes, the hood's back.
void DrawHeadBack(Painter& p, const Look& look) {
    switch (look.Head) {
        case Headgear::LONG_HAIR:
        case Headgear::VEIL:
        case Headgear::CROWN:
            p.Inked(Union(p.Rect(32, 18, 36, 44, 13), p.Ell(50, 26, 17, 13)),
                    Shaded(p, look.Hair, 14, 62));
            break;
        case Headgear::GOGGLES:
            // Star takes canvas coordinates, so its centre and radii are converted here with P and
            // L, which Circ or Poly would do themselves.
            p.Inked(Star(p.P(50, 26), 11, p.L(22), p.L(15)), Shaded(p, look.Hair, 4, 48));
            break;
        case Headgear::LIGHTNING:
            // The star spans 30 units round (50, 30). Cutting it at y = 34 keeps the upper spikes
            // and drops those that would stick out beside the jaw.
            p.Inked(Intersect(Star(p.P(50, 30), 9, p.L(30), p.L(15)), p.Rect(0, 0, 100, 34)),
                    p.Vertical(0, Lighter(look.Hair, 0.35f), 34, Darker(look.Hair, 0.3f)));
            break;
        case Headgear::HOOD:
            // The same outline is built again in DrawHeadFront, with a hole for the face. Change
            // both together, or the hood's back and rim no longer line up.
            p.Inked(Union(p.Ell(50, 32, 21, 22), p.Poly({{36, 16}, {50, -2}, {64, 16}})),
                    Shaded(p, Darker(look.Main, 0.35f), -2, 54));
            break;
        case Headgear::SHORT_HAIR:
        case Headgear::HORNS:
            break;
    }
}

void DrawFace(Painter& p, const Look& look) {
    const Color line = Darker(look.Skin, 0.55f);
    if (look.Hero) {
        // A domino mask with bright eyes, and a smile.
        p.Inked(p.Poly({{33, 26},
                        {42, 23.5f},
                        {50, 27},
                        {58, 23.5f},
                        {67, 26},
                        {64, 33},
                        {55, 34},
                        {50, 31},
                        {45, 34},
                        {36, 33}}),
                Solid(Darker(look.Main, 0.35f)));
        p.Fill(Union(p.Ell(43.5f, 29, 3.4f, 2.4f), p.Ell(56.5f, 29, 3.4f, 2.4f)), Solid(WHITE));
        p.Fill(Union(p.Circ(44, 29.3f, 1.4f), p.Circ(56, 29.3f, 1.4f)), Solid(INK));
        p.Fill(p.Ell(50, 36.5f, 1.3f, 1.7f), Solid(Darker(look.Skin, 0.18f)));
        // The ring's centre is at y = 37 and the rectangle starts at 39.5, so only the lower arc
        // is left: a smile. The villain's frown keeps the upper arc of a ring centred at 46
        // instead.
        p.Fill(Intersect(Ring(p.P(50, 37), p.L(5.5f), p.L(1.6f)), p.Rect(40, 39.5f, 20, 8)),
               Solid(line));
        return;
    }
    // Scowling brows over glowing slanted eyes, and a frown.
    p.Fill(p.Pair({{37, 28}, {47, 30}, {46, 32.5f}, {39, 31.5f}}), Solid(WithAlpha(EYE_GLOW, 150)),
           2.5f);
    // Repeats the feathered shape above without the blur, giving a sharp eye inside its glow. The
    // corner lists must stay equal.
    p.Fill(p.Pair({{37, 28}, {47, 30}, {46, 32.5f}, {39, 31.5f}}), Solid(EYE_GLOW));
    // The brows drop from y = 23.5 at the outer end to 27.5 near the nose, and that slant makes
    // the scowl.
    p.Fill(p.Pair({{35, 23.5f}, {48, 27.5f}, {47.5f, 29.5f}, {35, 26.5f}}), Solid(INK));
    p.Fill(p.Ell(50, 36.5f, 1.3f, 1.7f), Solid(Darker(look.Skin, 0.2f)));
    // The veil drawn later over the mouth is partly transparent, so a frown under it would show
    // through.
    if (look.Head != Headgear::VEIL)
        p.Fill(Intersect(Ring(p.P(50, 46), p.L(5.5f), p.L(1.6f)), p.Rect(40, 38, 20, 5.5f)),
               Solid(line));
}

// What sits on or over the head in front: hair, helmet and horns, goggles, veil, crown.
void DrawHeadFront(Painter& p, const Look& look) {
    // A cap of hair: the second ellipse sits lower and is slightly wider, so it cuts the face
    // free. On the middle line the hair runs from y = 13.5 down to 23.
    const Shape top = Subtract(p.Ell(50, 26, 15.5f, 12.5f), p.Ell(50, 35, 16, 12));
    switch (look.Head) {
        case Headgear::SHORT_HAIR:
        case Headgear::LONG_HAIR:
        case Headgear::VEIL:
        case Headgear::CROWN:
        case Headgear::LIGHTNING:
            p.Fill(top, Shaded(p, look.Hair, 13, 26));
            break;
        case Headgear::GOGGLES:
            break;
        case Headgear::HOOD:
            // The hood's rim closes round the face.
            p.Inked(Subtract(Union(p.Ell(50, 32, 21, 22), p.Poly({{36, 16}, {50, -2}, {64, 16}})),
                             p.Ell(50, 34, 13, 14.5f)),
                    Shaded(p, Darker(look.Main, 0.2f), -2, 54));
            break;
        case Headgear::HORNS: {
            const Color bone{232, 222, 196};
            // The horns come before the helmet, which then hides their bases at y = 18 to 20.
            p.Inked(p.Pair({{38, 20}, {30, 10}, {27, 0}, {34, 4}, {40, 12}, {44, 18}}),
                    p.Vertical(0, bone, 20, Darker(bone, 0.3f)));
            // The nose guard starts at y = 24, just above the brim's edge at 25 on the middle
            // line, so helmet and guard join into one shape with one outline.
            p.Inked(Union(Subtract(p.Ell(50, 27, 16.5f, 14), p.Ell(50, 37, 17, 12)),
                          p.Poly({{48, 24}, {52, 24}, {51.5f, 34}, {48.5f, 34}})),
                    Shaded(p, Darker(look.Main, 0.25f), 13, 34));
            break;
        }
    }
    // A second pass for things worn over the hair. VEIL and CROWN appear in both switches: the
    // first gives them their hair, this one the accessory on top.
    switch (look.Head) {
        case Headgear::GOGGLES: {
            const Color copper{196, 118, 60};
            p.Fill(p.Rect(34, 20, 32, 3.2f), Solid(Darker(copper, 0.4f)));
            for (float x : {43.0f, 57.0f}) {
                p.Inked(p.Circ(x, 21.5f, 5), Solid(copper));
                // The gradient's centre is moved one unit up and left of the lens's centre, which
                // places the highlight there.
                p.Fill(p.Circ(x, 21.5f, 3.4f), RadialGradient(p.P(x - 1, 20.5f), p.L(4),
                                                              Lighter(look.Main, 0.7f), look.Main));
            }
            break;
        }
        case Headgear::VEIL:
            // A veil of mist over the mouth and chin.
            p.Fill(p.Poly({{35, 34}, {65, 34}, {63, 47}, {50, 54}, {37, 47}}),
                   p.Vertical(34, WithAlpha(Lighter(look.Main, 0.55f), 230), 54,
                              WithAlpha(Lighter(look.Main, 0.2f), 200)));
            for (float x : {40.0f, 50.0f, 60.0f})
                p.Fill(p.Circ(x, 47, 4), Solid(WithAlpha(WHITE, 60)), 2);
            break;
        case Headgear::CROWN: {
            const Color silver{208, 210, 224};
            p.Inked(p.Poly({{35, 20},
                            {34, 7},
                            {40, 13},
                            {44, 2},
                            {50, 11},
                            {56, 2},
                            {60, 13},
                            {66, 7},
                            {65, 20}}),
                    p.Vertical(2, WHITE, 20, Darker(silver, 0.3f)));
            for (float x : {42.0f, 50.0f, 58.0f}) p.Fill(p.Circ(x, 16.5f, 1.8f), Solid(look.Main));
            break;
        }
        default:
            break;
    }
}

// The neck covers y = 42 to 58: it overlaps the torso, which starts at 55, and the head, ending at
// 48, then hides its top. Back hair has to come before both, or it would cover them.
void DrawHead(Painter& p, const Look& look) {
    DrawHeadBack(p, look);
    p.Inked(p.Rect(44.5f, 42, 11, 16, 3), Solid(Darker(look.Skin, 0.2f)));
    p.Inked(p.Ell(50, 32, 14, 16), RadialGradient(p.P(45, 26), p.L(20), Lighter(look.Skin, 0.15f),
                                                  Darker(look.Skin, 0.2f)));
    DrawFace(p, look);
    DrawHeadFront(p, look);
}

// The whole character in design units.
void DrawCharacter(Painter& p, const Look& look) {
    DrawCape(p, look);
    DrawCollar(p, look);
    DrawBody(p, look);
    DrawHead(p, look);
}

}  // namespace

void DrawFigure(Canvas& canvas, const Look& look) {
    // A margin above the design box holds the horns, hoods and crowns that reach past y = 0.
    const float k = canvas.Height() / (FIGURE_DESIGN_HEIGHT + FIGURE_TOP_MARGIN);
    // Centres the box sideways and puts y = 200 on the bottom edge. A canvas of 104 by 208 gives k
    // = 1 and origin (2, 8). The scale follows the height alone, so a canvas narrower than 100 * k
    // cuts off the sides.
    const Point origin{(canvas.Width() - FIGURE_DESIGN_WIDTH * k) / 2,
                       canvas.Height() - FIGURE_DESIGN_HEIGHT * k};
    Painter p(canvas, origin, k);
    p.Fill(p.Ell(50, 194, 30, 4), Solid(WithAlpha(BLACK, 90)), 3);
    DrawCharacter(p, look);
}

// Sizes here are in 64ths of the radius. The rim ends at 61, which leaves a little room for the
// shadow and its blur, and the disc ends at 54.
void DrawMedallion(Canvas& canvas, const Look& look, Point c, float radius) {
    const float k = radius / 64;
    canvas.Fill(Circle({c.X, c.Y + 2 * k}, 61 * k), Solid(WithAlpha(BLACK, 80)), 3 * k);
    const Paint rim = look.Hero ? LinearGradient({c.X, c.Y - 61 * k}, HERO_GOLD,
                                                 {c.X, c.Y + 61 * k}, Darker(HERO_ORANGE, 0.35f))
                                : LinearGradient({c.X, c.Y - 61 * k}, Lighter(VILLAIN_RIM, 0.3f),
                                                 {c.X, c.Y + 61 * k}, VILLAIN_RIM);
    canvas.Fill(Circle(c, 61 * k), rim);
    canvas.Fill(Ring(c, 56 * k, 1.5f * k),
                Solid(look.Hero ? WithAlpha(WHITE, 150) : Lighter(look.Main, 0.3f)));
    const Shape disc = Circle(c, 54 * k);
    canvas.Fill(disc, RadialGradient({c.X - 14 * k, c.Y - 18 * k}, 80 * k,
                                     Lighter(look.Main, 0.45f), Darker(look.Main, 0.35f)));
    // The dots fill the disc's bounding box, so they are cut back to the disc to keep them off the
    // rim.
    canvas.Fill(Intersect(Halftone(disc.Bounds, 6 * k, 0.2f * k, 1.9f * k), disc),
                Solid(WithAlpha(Darker(look.Main, 0.4f), 110)));
    // Head and shoulders: the figure at 1.75 times its design size, head above the centre.
    const float scale = 1.75f * k;
    // Solves the origin so that the head's centre, (50, 32), lands 12 * k above c. With c = (64,
    // 64) and radius 64 the origin is (-23.5, -4), and 32 * 1.75 - 4 = 52. The disc clips away
    // whatever lies below about y = 70 in the design, the chest emblem included.
    Painter p(canvas, {c.X - 50 * scale, c.Y - 12 * k - 32 * scale}, scale, disc);
    DrawCharacter(p, look);
    const Shape emblem = look.Hero ? Star({c.X, c.Y + 52 * k}, 5, 9 * k, 3.8f * k)
                                   : Star({c.X, c.Y + 52 * k}, 4, 8 * k, 2.6f * k);
    // The emblem is painted straight on the canvas, not through the Painter, because it reaches
    // past the disc onto the rim and the clip would cut it.
    canvas.Fill(Grow(emblem, 1.5f * k), Solid(WithAlpha(INK, 170)));
    canvas.Fill(emblem, Solid(look.Hero ? HERO_GOLD : Lighter(look.Main, 0.45f)));
}

void DrawPortrait(Canvas& canvas, const Look& look) {
    DrawMedallion(canvas, look, canvas.Centre(), canvas.Width() / 2);
}

void DrawMapIcon(Canvas& canvas, const Look& look) {
    const float k = canvas.Width() / 64;
    const Point c = canvas.Centre();
    const Shape seal = Star(c, 10, 31 * k, 25 * k);
    canvas.Fill(Translate(seal, {0, 1.5f * k}), Solid(WithAlpha(BLACK, 110)), 2 * k);
    canvas.Fill(seal, LinearGradient({0, 0}, Lighter(look.Main, 0.35f), {0, 64 * k},
                                     Darker(look.Main, 0.2f)));
    // Shrinking the seal by 2.5 * k leaves a border of the look's colour round the dark middle.
    canvas.Fill(Grow(seal, -2.5f * k), Solid(VILLAIN_RIM));
    const Shape disc = Circle(c, 21 * k);
    canvas.Fill(disc, RadialGradient({c.X, c.Y - 6 * k}, 26 * k, Lighter(look.Main, 0.2f),
                                     Darker(look.Main, 0.45f)));
    // The head and its headgear fill the disc: the figure at its design size, head a little
    // below the centre.
    const float scale = 0.95f * k;
    // Puts the head's centre 5 * k below c. On a canvas 64 wide the origin is (-15.5, 6.6), and
    // the disc, from 11 to 53, shows the design from about y = 4.6 to 48.8, so the chin at 48 just
    // fits.
    Painter p(canvas, {c.X - 50 * scale, c.Y + 5 * k - 32 * scale}, scale, disc);
    DrawCharacter(p, look);
    // Drawn last, so that the ring covers the edge where the clip cuts the figure.
    canvas.Fill(Ring(c, 21 * k, 1.6f * k), Solid(Lighter(look.Main, 0.45f)));
}

}  // namespace artgen
