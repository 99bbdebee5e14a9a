// Software drawing for the placeholder art: anti-aliased shapes described by signed distances,
// paints (solid colours and gradients) and centred text, on one SDL surface per picture.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace artgen {

// An 8-bit colour with straight (not premultiplied) alpha.
struct Color {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// Blend of two colours, all four channels; t = 0 gives a, t = 1 gives b.
Color Mix(Color a, Color b, float t);
// The colour moved towards white (Lighter) or black (Darker) by t in [0, 1], alpha kept.
Color Lighter(Color c, float t);
Color Darker(Color c, float t);
// The colour with alpha replaced.
Color WithAlpha(Color c, std::uint8_t alpha);

struct Point {
    float X = 0, Y = 0;
};

// An axis-aligned box in picture units (1x pixels).
struct Box {
    float X = 0, Y = 0, W = 0, H = 0;
};

// A filled region: a signed distance in picture units (negative inside) and a box that holds
// every point inside, so filling only visits the pixels that can be touched.
struct Shape {
    std::function<float(Point)> Distance;
    Box Bounds;
};

// The colour a fill takes at a point, in picture units.
using Paint = std::function<Color(Point)>;

Shape Circle(Point centre, float radius);
// An axis-aligned ellipse; the distance is approximate, which only shows in the edge softness.
Shape Ellipse(Point centre, float radiusX, float radiusY);
Shape RoundedRect(Box box, float radius);
// A band of the given width centred on a circle.
Shape Ring(Point centre, float radius, float width);
// A segment with round ends, of the given thickness.
Shape Capsule(Point a, Point b, float thickness);
// A simple polygon (convex or not), corners in order.
Shape Polygon(std::vector<Point> corners);
// A star with the given number of points, outer and inner radii; the first point faces up.
Shape Star(Point centre, int points, float outer, float inner);
// A grid of dots whose radius grows linearly from radiusTop at y = top to radiusBottom at y =
// bottom. Light rays from apex: count wedges of angular width each, the first starting at
// firstAngle (radians, 0 along +x, growing towards +y), one every step; the shape reaches to the
// picture's edges. The distance is measured along arcs, close enough for the edge softness.
Shape Fan(Point apex, float firstAngle, float step, float width, int count, Box bounds);
Shape Halftone(Box box, float spacing, float radiusTop, float radiusBottom);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The shape grown outwards by amount (shrunk when negative).
Shape Grow(Shape s, float amount);
Shape Translate(Shape s, Point offset);
// The shape scaled by factor about the origin, for parts designed at one size and used at another.
Shape Scale(Shape s, float factor);

Paint Solid(Color c);
// Colour a at point from, colour b at point to, clamped beyond both.
Paint LinearGradient(Point from, Color a, Point to, Color b);
// Colour inner at the centre, outer at radius and beyond.
Paint RadialGradient(Point centre, float radius, Color inner, Color outer);

// Where Debian's fonts-dejavu-core puts the fonts.
inline constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";

// The DejaVu fonts opened at the pixel sizes the pictures ask for, kept open for the whole run.
class Fonts {
public:
    // Remembers the font folder; a font is opened on first use.
    explicit Fonts(std::filesystem::path directory);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The bold or regular DejaVu Sans at a pixel size; throws std::runtime_error naming the file
    // when it cannot be opened.
    TTF_Font* Get(bool bold, int pixelSize);

private:
    std::filesystem::path directory;
    std::map<std::pair<bool, int>, TTF_Font*> open;
};

// One picture being drawn. Every coordinate is in 1x units, so a draw function gives the same
// picture in each resolution set; the canvas multiplies by its scale.
class Canvas {
public:
    // A transparent picture of width x height units at scale pixels per unit; throws
    // std::runtime_error when the surface cannot be made.
    Canvas(int width, int height, int scale, Fonts& fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    float Width() const { return static_cast<float>(width); }
    float Height() const { return static_cast<float>(height); }
    Point Centre() const { return {Width() / 2, Height() / 2}; }

    // Paints the shape over what is there. The edge is one pixel of anti-aliasing, or a soft edge
    // of feather units (for shadows and glows) when feather is above 0.
    void Fill(const Shape& shape, const Paint& paint, float feather = 0);
    // Paints text of the given pixel size (in units) with its inked area centred on centre.
    void Text(std::string_view utf8, Point centre, float size, const Paint& paint,
              bool bold = true);

    // Writes the picture as PNG; false with SDL_GetError() set on failure.
    bool SavePng(const std::filesystem::path& file) const;
    // The surface drawn on (RGBA32), for reading pixels back.
    const SDL_Surface* Surface() const { return surface; }

private:
    void Blend(int x, int y, Color c, float coverage);

    int width;
    int height;
    int scale;
    Fonts& fonts;
    SDL_Surface* surface;
};

}  // namespace artgen
