/*
 * Rasterises pictures in software. Shape builders pair a signed-distance function with a bounding
 * box, and combinators such as Union and Grow wrap those functions into new ones. Canvas::Fill
 * turns the distance at each pixel centre into a coverage, and Blend composites the paint's colour
 * there. Text takes a font from the Fonts cache and sends the glyphs' alpha through the same
 * Blend. A Canvas keeps only a reference to its Fonts, which must outlive it. Coordinates stay in
 * 1x units until Fill and Text apply the scale.
 */
#include "Canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rounds to the nearest byte: adding 0.5 after the clamp makes 127.5 become 128, while 255 becomes
// 255.5 and truncates back to 255 instead of overflowing.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Box Pad(Box b, float amount) {
    return {b.X - amount, b.Y - amount, b.W + 2 * amount, b.H + 2 * amount};
}

Box Enclose(Box a, Box b) {
    const float x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
    const float x1 = std::max(a.X + a.W, b.X + b.W), y1 = std::max(a.Y + a.H, b.Y + b.H);
    return {x0, y0, x1 - x0, y1 - y0};
}

float BoxDistance(Box b, Point p) {
    const float qx = std::abs(p.X - (b.X + b.W / 2)) - b.W / 2;
    const float qy = std::abs(p.Y - (b.Y + b.H / 2)) - b.H / 2;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

}  // namespace

Color Mix(Color a, Color b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return Channel(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return {lerp(a.R, b.R), lerp(a.G, b.G), lerp(a.B, b.B), lerp(a.A, b.A)};
}

Color Lighter(Color c, float t) { return WithAlpha(Mix(c, {255, 255, 255, 255}, t), c.A); }

Color Darker(Color c, float t) { return WithAlpha(Mix(c, {0, 0, 0, 255}, t), c.A); }

Color WithAlpha(Color c, std::uint8_t alpha) { return {c.R, c.G, c.B, alpha}; }

Shape Circle(Point centre, float radius) {
    return {[=](Point p) { return Length(p.X - centre.X, p.Y - centre.Y) - radius; },
            {centre.X - radius, centre.Y - radius, 2 * radius, 2 * radius}};
}

// Measures in a space where the ellipse is a unit circle, then scales by the smaller radius: with
// radii 10 and 5, a point 1 unit past the long end gives (1.1 - 1) * 5 = 0.5. Both radii must be
// above 0.
Shape Ellipse(Point centre, float radiusX, float radiusY) {
    const float smaller = std::min(radiusX, radiusY);
    return {[=](Point p) {
                return (Length((p.X - centre.X) / radiusX, (p.Y - centre.Y) / radiusY) - 1) *
                       smaller;
            },
            {centre.X - radiusX, centre.Y - radiusY, 2 * radiusX, 2 * radiusY}};
}

Shape RoundedRect(Box box, float radius) {
    return {[=](Point p) {
                const float qx = std::abs(p.X - (box.X + box.W / 2)) - box.W / 2 + radius;
                const float qy = std::abs(p.Y - (box.Y + box.H / 2)) - box.H / 2 + radius;
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                       std::min(std::max(qx, qy), 0.0f) - radius;
            },
            box};
}

Shape Ring(Point centre, float radius, float width) {
    const float outer = radius + width / 2;
    return {[=](Point p) {
                return std::abs(Length(p.X - centre.X, p.Y - centre.Y) - radius) - width / 2;
            },
            {centre.X - outer, centre.Y - outer, 2 * outer, 2 * outer}};
}

Shape Capsule(Point a, Point b, float thickness) {
    const float r = thickness / 2;
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    // The floor avoids a division by zero when a equals b; the capsule is then a circle.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return {[=](Point p) {
                const float t = Clamp01(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSquared);
                return Length(p.X - a.X - dx * t, p.Y - a.Y - dy * t) - r;
            },
            Pad(Enclose({a.X, a.Y, 0, 0}, {b.X, b.Y, 0, 0}), r)};
}

// Needs at least one corner, since the bounds start from the first. The corners may run either way
// round, because inside is decided by an odd number of crossings.
Shape Polygon(std::vector<Point> corners) {
    Box bounds{corners.front().X, corners.front().Y, 0, 0};
    for (const Point& c : corners) bounds = Enclose(bounds, {c.X, c.Y, 0, 0});
    return {[v = std::move(corners)](Point p) {
                // Nearest edge for the magnitude; crossings of a ray towards +x for the sign.
                float nearest = 1e30f;
                bool inside = false;
                for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    const float ex = v[j].X - v[i].X, ey = v[j].Y - v[i].Y;
                    const float wx = p.X - v[i].X, wy = p.Y - v[i].Y;
                    const float t =
                        Clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f));
                    nearest = std::min(nearest, Length(wx - ex * t, wy - ey * t));
                    // A crossing counts when the edge spans p.Y and passes on the +x side of p.
                    // The edge's lower end is included and its upper end is not, so a corner
                    // exactly at p's height is not counted twice.
                    const bool a = p.Y >= v[i].Y, b = p.Y<v[j].Y, c = ex * wy> ey * wx;
                    if ((a && b && c) || (!a && !b && !c)) inside = !inside;
                }
                return inside ? -nearest : nearest;
            },
            bounds};
}

// Corners alternate between outer and inner: 5 points give 10 corners, 36 degrees apart. Starting
// at -pi/2 faces up because y grows downwards. points must be at least 1, as Polygon needs a
// corner.
Shape Star(Point centre, int points, float outer, float inner) {
    std::vector<Point> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / points;
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.X + r * std::cos(angle), centre.Y + r * std::sin(angle)});
    }
    return Polygon(std::move(corners));
}

// Finds the wedge whose middle is nearest in angle, then how far the point is past its edge. With
// firstAngle 0, step 0.5 and width 0.2, angle 0.7 rounds to wedge 1 with its middle at 0.6, so off
// is 0, right on the edge. atan2 stays within -pi to pi and nothing wraps, so the wedges must lie
// in that range; count must be at least 1. The rays have no end: bounds only limits what Fill
// visits.
Shape Fan(Point apex, float firstAngle, float step, float width, int count, Box bounds) {
    return {[=](Point p) {
                const float dx = p.X - apex.X, dy = p.Y - apex.Y;
                const float angle = std::atan2(dy, dx);
                const float nearest =
                    std::clamp(std::round((angle - firstAngle - width / 2) / step), 0.0f,
                               static_cast<float>(count - 1));
                const float off =
                    std::abs(angle - (firstAngle + nearest * step + width / 2)) - width / 2;
                // Beyond a quarter turn the sine would fall again and bring far points back near
                // the edge, so the angle is held at 90 degrees.
                const float limited =
                    std::clamp(off, -std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2);
                return Length(dx, dy) * std::sin(limited);
            },
            bounds};
}

Shape Halftone(Box box, float spacing, float radiusTop, float radiusBottom) {
    return {[=](Point p) {
                const float cx = box.X + (std::floor((p.X - box.X) / spacing) + 0.5f) * spacing;
                const float cy = box.Y + (std::floor((p.Y - box.Y) / spacing) + 0.5f) * spacing;
                // The radius follows the dot's own row, not p, so dots stay round: in a box 100
                // high with spacing 10, the second row sits at 15, and radii 1 to 4 give 1.45. The
                // max with BoxDistance then cuts dots off at the box's sides.
                const float t = Clamp01((cy - box.Y) / box.H);
                const float radius = radiusTop + (radiusBottom - radiusTop) * t;
                return std::max(Length(p.X - cx, p.Y - cy) - radius, BoxDistance(box, p));
            },
            box};
}

Shape Union(Shape a, Shape b) {
    const Box bounds = Enclose(a.Bounds, b.Bounds);
    return {[a = std::move(a.Distance), b = std::move(b.Distance)](Point p) {
                return std::min(a(p), b(p));
            },
            bounds};
}

// The result lies inside a, so a's box is enough; putting the smaller shape first lets Fill visit
// fewer pixels.
Shape Intersect(Shape a, Shape b) {
    const Box bounds = a.Bounds;
    return {[a = std::move(a.Distance), b = std::move(b.Distance)](Point p) {
                return std::max(a(p), b(p));
            },
            bounds};
}

Shape Subtract(Shape a, Shape b) {
    const Box bounds = a.Bounds;
    return {[a = std::move(a.Distance), b = std::move(b.Distance)](Point p) {
                return std::max(a(p), -b(p));
            },
            bounds};
}

Shape Grow(Shape s, float amount) {
    // Shrinking keeps the old box, which is larger than needed but still holds the shape.
    const Box bounds = Pad(s.Bounds, std::max(amount, 0.0f));
    return {[d = std::move(s.Distance), amount](Point p) { return d(p) - amount; }, bounds};
}

Shape Translate(Shape s, Point offset) {
    const Box bounds{s.Bounds.X + offset.X, s.Bounds.Y + offset.Y, s.Bounds.W, s.Bounds.H};
    return {[d = std::move(s.Distance), offset](Point p) {
                return d({p.X - offset.X, p.Y - offset.Y});
            },
            bounds};
}

// The point is taken back to the design size, and the distance is multiplied by factor again so
// that it stays in picture units. factor must be above 0.
Shape Scale(Shape s, float factor) {
    const Box bounds{s.Bounds.X * factor, s.Bounds.Y * factor, s.Bounds.W * factor,
                     s.Bounds.H * factor};
    return {[d = std::move(s.Distance), factor](Point p) {
                return d({p.X / factor, p.Y / factor}) * factor;
            },
            bounds};
}

Paint Solid(Color c) {
    return [c](Point) { return c; };
}

Paint LinearGradient(Point from, Color a, Point to, Color b) {
    const float dx = to.X - from.X, dy = to.Y - from.Y;
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](Point p) {
        return Mix(a, b, Clamp01(((p.X - from.X) * dx + (p.Y - from.Y) * dy) / lengthSquared));
    };
}

Paint RadialGradient(Point centre, float radius, Color inner, Color outer) {
    return [=](Point p) {
        return Mix(inner, outer, Clamp01(Length(p.X - centre.X, p.Y - centre.Y) / radius));
    };
}

Fonts::Fonts(std::filesystem::path directory) : directory(std::move(directory)) {}

// Closes the cached fonts, so it has to run before TTF_Quit.
Fonts::~Fonts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
}

// The returned font stays owned by the cache and must not be closed by the caller. A failed open
// throws before the emplace, so no null pointer is cached.
TTF_Font* Fonts::Get(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto found = open.find(key); found != open.end()) return found->second;
    const std::filesystem::path file =
        directory / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        throw std::runtime_error("cannot open font " + file.string() + ": " + TTF_GetError() +
                                 " (the fonts-dejavu-core package provides it)");
    }
    open.emplace(key, font);
    return font;
}

// The RGBA32 format puts the bytes in the order R, G, B, A on any machine, which Blend relies on
// when it indexes a pixel.
Canvas::Canvas(int width, int height, int scale, Fonts& fonts)
    : width(width),
      height(height),
      scale(scale),
      fonts(fonts),
      surface(SDL_CreateRGBSurfaceWithFormat(0, width * scale, height * scale, 32,
                                             SDL_PIXELFORMAT_RGBA32)) {
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot make a picture surface: ") + SDL_GetError());
    }
    SDL_FillRect(surface, nullptr, 0);
}

Canvas::~Canvas() { SDL_FreeSurface(surface); }

// Works in surface pixels without a bounds check, so callers clip first. Half-transparent red over
// half-transparent blue gives alpha 0.502 + 0.502 * 0.498 = 0.752, stored as 192, and red 255 *
// 0.502 / 0.752 = 170.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    std::uint8_t* pixel = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    // Straight-alpha "over", so half-covered edges keep their colour instead of darkening.
    const float sa = c.A / 255.0f * coverage;
    const std::uint8_t source[3] = {c.R, c.G, c.B};
    if (sa >= 1 || pixel[3] == 255) {
        // Opaque source or opaque destination: the common cases, without the division.
        for (int i = 0; i < 3; ++i) pixel[i] = Channel(source[i] * sa + pixel[i] * (1 - sa));
        pixel[3] = 255;
        return;
    }
    const float da = pixel[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    // Both sides are fully transparent: leave the pixel and avoid dividing by zero.
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i)
        pixel[i] = Channel((source[i] * sa + pixel[i] * da * (1 - sa)) / oa);
    pixel[3] = Channel(oa * 255);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float feather) {
    const float s = static_cast<float>(scale);
    const Box b = Pad(shape.Bounds, feather + 1 / s);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.X * s)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.Y * s)));
    const int x1 = std::min(surface->w, static_cast<int>(std::ceil((b.X + b.W) * s)));
    const int y1 = std::min(surface->h, static_cast<int>(std::ceil((b.Y + b.H) * s)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Point p{(x + 0.5f) / s, (y + 0.5f) / s};
            const float d = shape.Distance(p);
            float coverage;
            if (feather > 0) {
                // Fades across feather units centred on the outline, smoothed at both ends. With
                // feather 4 and d = 1, t is 0.25 and coverage about 0.16; at d = 2 it is 0.
                const float t = Clamp01(0.5f - d / feather);
                coverage = t * t * (3 - 2 * t);
            } else {
                // d * s is the distance in pixels, so the edge is one pixel wide at each scale; a
                // pixel centre on the outline gets 0.5.
                coverage = Clamp01(0.5f - d * s);
            }
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
    }
}

void Canvas::Text(std::string_view utf8, Point centre, float size, const Paint& paint, bool bold) {
    TTF_Font* font = fonts.Get(bold, std::max(1, static_cast<int>(std::lround(size * scale))));
    const std::string text(utf8);
    // White serves only as a mask: the glyph's alpha becomes the coverage and paint supplies the
    // colour.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
    if (rendered == nullptr) {
        throw std::runtime_error("cannot render text \"" + text + "\": " + TTF_GetError());
    }
    // Centre the ink, not the line box, so capitals sit in the middle of a badge.
    auto alphaAt = [rendered](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], rendered->format, &r, &g, &b, &a);
        return a;
    };
    // Starts reversed so the first inked pixel sets both ends; inkX1 stays -1 for text without
    // ink, and nothing is drawn.
    int inkX0 = rendered->w, inkY0 = rendered->h, inkX1 = -1, inkY1 = -1;
    for (int y = 0; y < rendered->h; ++y) {
        for (int x = 0; x < rendered->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x);
            inkY0 = std::min(inkY0, y), inkY1 = std::max(inkY1, y);
        }
    }
    if (inkX1 >= 0) {
        // With ink in columns 2 to 11 the middle is 7, so a centre of 20 at scale 1 puts left at
        // 13 and the ink fills columns 15 to 24.
        const int left =
            static_cast<int>(std::lround(centre.X * scale - (inkX0 + inkX1 + 1) / 2.0f));
        const int top =
            static_cast<int>(std::lround(centre.Y * scale - (inkY0 + inkY1 + 1) / 2.0f));
        for (int y = inkY0; y <= inkY1; ++y) {
            for (int x = inkX0; x <= inkX1; ++x) {
                const int px = left + x, py = top + y;
                const Uint8 a = alphaAt(x, y);
                if (a == 0 || px < 0 || py < 0 || px >= surface->w || py >= surface->h) continue;
                Blend(px, py, paint({(px + 0.5f) / scale, (py + 0.5f) / scale}), a / 255.0f);
            }
        }
    }
    SDL_FreeSurface(rendered);
}

bool Canvas::SavePng(const std::filesystem::path& file) const {
    return IMG_SavePNG(surface, file.c_str()) == 0;
}

}  // namespace artgen
