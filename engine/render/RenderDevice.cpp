#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Draws in which an upload went unused before it is freed; a screen shown again soon after
// finds its pictures still there.
constexpr uint64_t KEEP_UNUSED_FRAMES = 240;
// Stretched copies go sooner: a picture growing or shrinking makes one a frame.
constexpr uint64_t KEEP_STRETCHED_FRAMES = 2;

// Values outside 0 to 1 are clamped before scaling, so the cast cannot wrap; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& color) {
    return {Channel(color.R), Channel(color.G), Channel(color.B), Channel(color.A)};
}

// This aligns the lines within a wrapped block; Align places the block itself. Both take the same
// anchor, so that a right-aligned text has its lines and its block at the right.
int WrapAlignOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UPPER_CENTER:
        case TextAnchor::MIDDLE_CENTER:
        case TextAnchor::LOWER_CENTER:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAnchor::UPPER_RIGHT:
        case TextAnchor::MIDDLE_RIGHT:
        case TextAnchor::LOWER_RIGHT:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// Where a block of w x h pixels sits in a rectangle for an alignment.
PixelRect Align(TextAnchor anchor, const PixelRect& area, int w, int h) {
    // The arithmetic needs the anchors numbered row by row from the upper left: 5 gives column 2
    // and row 1, the right edge at middle height. A block larger than the area spills over evenly
    // when centred: 140 pixels in 100 start at -20.
    const int index = static_cast<int>(anchor);
    const int column = index % 3;
    const int row = index / 3;
    const int x = column == 0   ? area.X
                  : column == 1 ? area.X + (area.Width - w) / 2
                                : area.X + area.Width - w;
    const int y = row == 0   ? area.Y
                  : row == 1 ? area.Y + (area.Height - h) / 2
                             : area.Y + area.Height - h;
    return {x, y, w, h};
}

// Where a text's block of that size goes in its rectangle: by its alignment; a single line
// wider than the rectangle starts at its left edge, or ends at its right edge to keep its end
// in view.
PixelRect PlaceBlock(const TextLook& look, const PixelRect& area, int w, int h) {
    PixelRect placed = Align(look.Alignment, area, w, h);
    if (look.SingleLine && w > area.Width)
        placed.X = look.EndInView ? area.X + area.Width - w : area.X;
    return placed;
}

// The width a text wraps at in its rectangle; 0 wraps only at line breaks.
int WrapWidth(const TextLook& look, const PixelRect& area) {
    return look.SingleLine ? 0 : std::max(0, area.Width);
}

// The corners as an upright rectangle of whole pixels, when they form one.
std::optional<SDL_Rect> Upright(const std::array<glm::vec2, 4>& c) {
    // Corners run top-left, top-right, bottom-right, bottom-left. The comparison is exact, so the
    // slightest turn sends the shape down the polygon path.
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x)
        return std::nullopt;
    // A mirrored shape has its sides parallel to the axes too, but a rectangle cannot express the
    // flip, so it is left to the polygon path.
    if (c[1].x < c[0].x || c[3].y < c[0].y) return std::nullopt;
    // The edges are rounded, not the size, so that neighbours sharing an edge meet without a gap:
    // 10.4 to 20.6 becomes 10 to 21, a width of 11.
    const long left = std::lround(c[0].x);
    const long top = std::lround(c[0].y);
    return SDL_Rect{static_cast<int>(left), static_cast<int>(top),
                    static_cast<int>(std::lround(c[1].x) - left),
                    static_cast<int>(std::lround(c[3].y) - top)};
}

// An SDL texture held by the Cache, with the version of the picture it shows and the frame it was
// last asked for. A null Handle stays only in a text's entry, where it records that the text could
// not be made.
struct Upload {
    SDL_Texture* Handle = nullptr;
    uint64_t Version = 0;
    int Width = 0;
    int Height = 0;
    uint64_t LastUsed = 0;
    // Every texel fully covers: drawn untinted by alpha, it is copied rather than blended.
    bool Opaque = false;
};

bool AllOpaque(const std::vector<uint8_t>& rgba) {
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// Keeps the part of a convex polygon inside a rectangle, its texture coordinates carried along
// (exact for a picture's flat quad, whose coordinates run linearly over the screen).
std::vector<SDL_Vertex> ClipToRect(std::vector<SDL_Vertex> polygon, const SDL_FRect& rect) {
    // Cuts the polygon along one line: corners on the inner side stay, and a new one is added
    // wherever a side crosses the line. The new corner takes its colour from a without blending,
    // which suits callers that give the corners of a shape one colour.
    auto cut = [&polygon](auto inside, auto crossing) {
        std::vector<SDL_Vertex> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const SDL_Vertex& a = polygon[i];
            const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) kept.push_back(a);
            if (inside(a) != inside(b)) {
                const float t = crossing(a, b);
                kept.push_back({{a.position.x + (b.position.x - a.position.x) * t,
                                 a.position.y + (b.position.y - a.position.y) * t},
                                a.color,
                                {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                                 a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}});
            }
        }
        // The result becomes the input of the next cut. Once nothing is left, the loop above has
        // no rounds and the polygon stays empty.
        polygon = std::move(kept);
    };
    auto edge = [&cut](auto coordinate, float limit, bool below) {
        // The first function tells which side a corner is on, the second how far along a side the
        // line is crossed. It runs only when the two ends lie on different sides, so their
        // coordinates differ and the divisor is not zero. With a limit of 100 and ends at 80 and
        // 120, t is 0.5.
        cut(
            [=](const SDL_Vertex& v) {
                return below ? coordinate(v) <= limit : coordinate(v) >= limit;
            },
            [=](const SDL_Vertex& a, const SDL_Vertex& b) {
                return (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
            });
    };
    auto x = [](const SDL_Vertex& v) { return v.position.x; };
    auto y = [](const SDL_Vertex& v) { return v.position.y; };
    // Four cuts, one for each edge of the rectangle, leave the part common to both shapes. Each
    // cut can add a corner to a convex polygon, so a quad may come out with up to eight.
    edge(x, rect.x, false);
    edge(x, rect.x + rect.w, true);
    edge(y, rect.y, false);
    edge(y, rect.y + rect.h, true);
    return polygon;
}

// Whether the rectangle lies wholly inside the area.
bool Inside(const SDL_Rect& rect, const PixelRect& area) {
    // Touching edges count as inside, since right and bottom are the first pixels beyond each
    // rectangle.
    return rect.x >= area.X && rect.y >= area.Y && rect.x + rect.w <= area.X + area.Width &&
           rect.y + rect.h <= area.Y + area.Height;
}

// SDL's software triangles overflow, and write past the target, once a triangle's extent times
// its texture's reaches about 2^20 pixels; textured polygons go in tiles well below that.
constexpr int TEXTURED_TILE_AREA = 1 << 18;

// Triangles share the first corner, which covers a convex polygon exactly: a quad gives 0, 1, 2
// and 0, 2, 3. Fewer than three corners, as left by a clip that missed, draw nothing.
void DrawFan(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& polygon) {
    if (polygon.size() < 3) return;
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer, texture, polygon.data(), static_cast<int>(polygon.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Draws a convex polygon (texture coordinates and colour at its corners) as fans of triangles,
// only the part inside the area: SDL's software triangles are slow over what they leave out
// and fail outright on a large picture reaching past the target's edge. A textured one goes in
// tiles sized by the texture's larger side when that size is given (for the software renderer).
void DrawClipped(SDL_Renderer* renderer, SDL_Texture* texture, glm::ivec2 textureSize,
                 std::vector<SDL_Vertex> polygon, const PixelRect& area) {
    auto rect = [](int x, int y, int w, int h) {
        return SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                         static_cast<float>(h)};
    };
    // Cutting to the area comes before tiling, so the number of tiles depends on what shows and
    // not on the shape's full extent.
    polygon = ClipToRect(std::move(polygon), rect(area.X, area.Y, area.Width, area.Height));
    if (polygon.size() < 3) return;
    const int side = std::max(textureSize.x, textureSize.y);
    if (!texture || side <= 0) {
        DrawFan(renderer, texture, polygon);
        return;
    }
    // A texture 1024 on its larger side gets tiles of 262144 / 1024 = 256 pixels. The floor of 16
    // takes over above a side of 16384 and keeps the tile count from exploding.
    const int tile = std::max(16, TEXTURED_TILE_AREA / side);
    // The bounds of the clipped polygon decide where the tiles begin and end.
    float left = polygon[0].position.x;
    float right = left;
    float top = polygon[0].position.y;
    float bottom = top;
    for (const SDL_Vertex& v : polygon) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    // Starting at the floor puts tile edges on whole pixels. Each tile is cut from the whole
    // polygon, so neighbouring pieces share their edge, and tiles the polygon misses are dropped
    // by DrawFan.
    for (int y = static_cast<int>(std::floor(top)); y < bottom; y += tile)
        for (int x = static_cast<int>(std::floor(left)); x < right; x += tile)
            DrawFan(renderer, texture, ClipToRect(polygon, rect(x, y, tile, tile)));
}

// The whole texels of a stretched picture's part that show inside the area, and where they land
// on the target (reaching past the area by less than a texel); nothing when none shows.
std::optional<std::pair<SDL_Rect, SDL_Rect>> ShownPart(const SDL_Rect& from, const SDL_Rect& to,
                                                       const PixelRect& area) {
    const SDL_Rect limit{area.X, area.Y, area.Width, area.Height};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&to, &limit, &shown)) return std::nullopt;
    // A picture that shows completely keeps its exact part and place, with no rounding through the
    // scale.
    if (SDL_RectEquals(&shown, &to)) return std::pair{from, to};
    // One axis: the texels [first, last) covering the shown span, and their span on the target.
    auto axis = [](int from0, int fromSize, int to0, int toSize, int shown0, int shownSize) {
        // Target pixels per texel. Ten texels drawn from -45 to 55 on a target starting at 0 give
        // a scale of 10.
        const double scale = static_cast<double>(toSize) / fromSize;
        // Rounding the start down and the end up keeps texels that show only in part. In that
        // example first is floor(4.5) = 4 and last is 10, so six texels are taken.
        const int first = std::clamp(from0 + static_cast<int>(std::floor((shown0 - to0) / scale)),
                                     from0, from0 + fromSize);
        const int last =
            std::clamp(from0 + static_cast<int>(std::ceil((shown0 + shownSize - to0) / scale)),
                       from0, from0 + fromSize);
        // The kept texels are placed by the full picture's scale, so cutting does not shift them:
        // texel 4 starts at -5 and the span ends at 55, reaching 5 pixels past the edge.
        const long start = std::lround(to0 + (first - from0) * scale);
        const long end = std::lround(to0 + (last - from0) * scale);
        return std::array<int, 4>{first, last - first, static_cast<int>(start),
                                  static_cast<int>(end - start)};
    };
    const auto x = axis(from.x, from.w, to.x, to.w, shown.x, shown.w);
    const auto y = axis(from.y, from.h, to.y, to.h, shown.y, shown.h);
    // A strongly shrunk part can round to no pixels at all, and a texture of that size could not
    // be made.
    if (x[1] <= 0 || y[1] <= 0 || x[3] <= 0 || y[3] <= 0) return std::nullopt;
    return std::pair{SDL_Rect{x[0], y[0], x[1], y[1]}, SDL_Rect{x[2], y[2], x[3], y[3]}};
}

// The texture size DrawClipped tiles by: only SDL's software renderer needs the tiles.
glm::ivec2 TileBy(const Upload& upload, bool software) {
    // A zero size tells DrawClipped to send the polygon as a single fan.
    return software ? glm::ivec2{upload.Width, upload.Height} : glm::ivec2{0, 0};
}

}  // namespace

struct RenderDevice::Cache {
    using TextKey = std::tuple<std::string, int, bool, int, int>;
    // A picture's part and the size it is stretched to.
    using StretchKey = std::tuple<uint64_t, int, int, int, int, int, int>;

    explicit Cache(SDL_Renderer* renderer) : renderer(renderer) {
        // SDL_ttf is started once per process, however many devices there are. The result is
        // static too, so later caches learn of a failure without a second attempt or log line.
        static std::once_flag once;
        static bool initialised = false;
        std::call_once(once, [] {
            initialised = TTF_Init() == 0;
            if (!initialised)
                Debug::LogError(std::string("[RenderDevice] Cannot start SDL_ttf: ") +
                                TTF_GetError());
        });
        fontsReady = initialised;
    }
    ~Cache() {
        for (auto& [id, upload] : pictures) SDL_DestroyTexture(upload.Handle);
        for (auto& [key, upload] : stretched) SDL_DestroyTexture(upload.Handle);
        // Texts and fonts keep null entries for what could not be made, hence the checks here.
        for (auto& [key, upload] : texts)
            if (upload.Handle) SDL_DestroyTexture(upload.Handle);
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
    }

    // The picture's upload, made or brought up to date now; nullptr when the renderer refuses.
    const Upload* Picture(const Texture& picture) {
        // Tested before the map is touched, so an empty picture leaves no entry behind.
        if (picture.Width() <= 0 || picture.Height() <= 0) return nullptr;
        Upload& upload = pictures[picture.Id()];
        upload.LastUsed = frame;
        // The usual path: an unchanged picture costs a lookup and no upload.
        if (upload.Handle && upload.Version == picture.Version()) return &upload;
        if (!upload.Handle) {
            upload.Handle =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  picture.Width(), picture.Height());
            if (!upload.Handle) {
                Debug::LogError("[RenderDevice] Cannot hold the picture \"" + picture.Name +
                                "\": " + SDL_GetError());
                // The entry goes away again, so no null handle stays in this map and the next draw
                // makes a fresh attempt.
                pictures.erase(picture.Id());
                return nullptr;
            }
            SDL_SetTextureBlendMode(upload.Handle, SDL_BLENDMODE_BLEND);
            upload.Width = picture.Width();
            upload.Height = picture.Height();
        }
        // The last argument is the length of a row in bytes, four to a pixel: 400 for a picture
        // 100 wide. The existing SDL texture is reused when only the content changed.
        SDL_UpdateTexture(upload.Handle, nullptr, picture.Pixels().data(), picture.Width() * 4);
        // Worked out again with each upload, since DrawPicture turns blending off on the strength
        // of it.
        upload.Opaque = AllOpaque(picture.Pixels());
        upload.Version = picture.Version();
        ++uploads;
        return &upload;
    }

    // The picture's part stretched to w x h by the renderer (the source being the picture's
    // upload, up to date), made again when the picture changes; nullptr when the renderer
    // cannot make one. The renderer's clip is left unset.
    const Upload* Stretched(const Upload& source, uint64_t id, const SDL_Rect& part, int w, int h) {
        // Part and size are both in the key, so one picture shown at two sizes has two copies that
        // do not displace each other.
        Upload& copy = stretched[{id, part.x, part.y, part.w, part.h, w, h}];
        copy.LastUsed = frame;
        // The copy carries the version of the upload it was made from, so a changed picture leads
        // to a new stretch into the same texture.
        if (copy.Handle && copy.Version == source.Version) return &copy;
        if (!copy.Handle) {
            copy.Handle =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!copy.Handle) {
                stretched.erase({id, part.x, part.y, part.w, part.h, w, h});
                return nullptr;
            }
            SDL_SetTextureBlendMode(copy.Handle, SDL_BLENDMODE_BLEND);
            copy.Width = w;
            copy.Height = h;
        }
        // The device may itself be drawing into a texture, so the current target is remembered and
        // put back after the stretch.
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, copy.Handle);
        // Without blending, the source's colour and alpha replace what the copy held. The tint of
        // an earlier draw is cleared as well, because the copy must stay untinted to serve later
        // draws in other colours.
        SDL_SetTextureBlendMode(source.Handle, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source.Handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.Handle, 255);
        SDL_RenderCopy(renderer, source.Handle, &part, nullptr);
        SDL_SetRenderTarget(renderer, target);
        copy.Version = source.Version;
        ++uploads;
        return &copy;
    }

    // The text's upload, white on clear, to be tinted when drawn; nullptr for a text that
    // draws nothing.
    const Upload* Text(const TextLook& look, int wrapWidth) {
        // Colour is left out of the key: the text is rendered white, so one upload serves every
        // tint. Wrap width and alignment are in it because they change the pixels.
        TextKey key{look.Content, look.PixelSize, look.Bold, wrapWidth,
                    static_cast<int>(look.Alignment)};
        auto [it, added] = texts.try_emplace(std::move(key));
        Upload& upload = it->second;
        upload.LastUsed = frame;
        // An entry without a handle marks a text that failed before. It is not tried again while
        // the entry lives, which spares a failing render on every draw.
        if (!added) return upload.Handle ? &upload : nullptr;
        TTF_Font* font = Font(look.PixelSize, look.Bold);
        if (!font) return nullptr;
        // Alignment is a setting of the font, and one font serves texts of different alignments,
        // so it is set before each rendering.
        TTF_SetFontWrappedAlign(font, WrapAlignOf(look.Alignment));
        // A negative width counts as 0, with which SDL_ttf breaks lines only at line breaks in the
        // text.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
            font, look.Content.c_str(), SDL_Color{255, 255, 255, 255},
            static_cast<Uint32>(std::max(0, wrapWidth)));
        if (!rendered) return nullptr;
        // The texture holds its own copy of the pixels, so the surface can be freed once its size
        // has been read.
        upload.Handle = SDL_CreateTextureFromSurface(renderer, rendered);
        upload.Width = rendered->w;
        upload.Height = rendered->h;
        SDL_FreeSurface(rendered);
        if (!upload.Handle) return nullptr;
        SDL_SetTextureBlendMode(upload.Handle, SDL_BLENDMODE_BLEND);
        ++uploads;
        return &upload;
    }

    // The font at that pixel size, or nullptr (reported once per file) when it cannot be opened.
    TTF_Font* Font(int size, bool bold) {
        if (!fontsReady) return nullptr;
        // Null goes in before the file is opened, so a font that fails is remembered and not
        // opened again at that size.
        auto [it, added] = fonts.try_emplace({size, bold}, nullptr);
        if (!added) return it->second;
        const std::string path = std::string(FONT_FOLDER) + "/" + (bold ? BOLD_FONT : REGULAR_FONT);
        it->second = TTF_OpenFont(path.c_str(), size);
        // Failures are remembered per path, so several sizes of one missing file give a single log
        // line.
        if (!it->second && reported.insert(path).second)
            Debug::LogError("[RenderDevice] Cannot open the font " + path + ": " + TTF_GetError() +
                            "; texts are left out (install fonts-dejavu-core).");
        return it->second;
    }

    // Runs once per finished frame. Entries stamped during the frame just ended are one behind the
    // counter here, so none of them is freed.
    void FreeUnused() {
        ++frame;
        auto stale = [this](const Upload& upload) {
            // An entry stamped at frame 10 is kept through frame 250 and freed at 251, since 10 +
            // 240 must be less than the counter.
            return upload.LastUsed + KEEP_UNUSED_FRAMES < frame;
        };
        for (auto it = pictures.begin(); it != pictures.end();)
            if (stale(it->second)) {
                // The entry holds the handle, so the texture is destroyed before the erase, which
                // returns the next entry to look at.
                SDL_DestroyTexture(it->second.Handle);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        for (auto it = texts.begin(); it != texts.end();)
            if (stale(it->second)) {
                if (it->second.Handle) SDL_DestroyTexture(it->second.Handle);
                it = texts.erase(it);
            } else {
                ++it;
            }
        for (auto it = stretched.begin(); it != stretched.end();)
            if (it->second.LastUsed + KEEP_STRETCHED_FRAMES < frame) {
                // With the shorter limit, a copy stamped at frame 10 goes at frame 13.
                SDL_DestroyTexture(it->second.Handle);
                it = stretched.erase(it);
            } else {
                ++it;
            }
    }

    // Whether every texel of a picture (by id) is opaque, and at which version it was looked at.
    bool Opaque(const Texture& picture) {
        auto [it, added] = opacity.try_emplace(picture.Id());
        if (added || it->second.first != picture.Version())
            it->second = {picture.Version(), AllOpaque(picture.Pixels())};
        return it->second.second;
    }

    SDL_Renderer* renderer;
    std::unordered_map<uint64_t, Upload> pictures;
    std::unordered_map<uint64_t, std::pair<uint64_t, bool>> opacity;
    std::map<TextKey, Upload> texts;
    std::map<StretchKey, Upload> stretched;
    // Keyed by pixel size and boldness; null marks a font that could not be opened.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::set<std::string> reported;
    bool fontsReady = false;
    // Counts finished frames and serves as the clock for LastUsed.
    uint64_t frame = 0;
    // Grows with each picture sent, copy stretched and text made, so a rise between two frames
    // shows that the Cache had work to do.
    uint64_t uploads = 0;
};

RenderDevice::RenderDevice(SDL_Renderer* renderer) : RenderDevice(renderer, nullptr) {}

RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* owned)
    : renderer(renderer), surface(owned), cache(std::make_unique<Cache>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Decides whether DrawPicture makes stretched copies and whether textured polygons are tiled.
    // A failed query counts as not software.
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The surface lies directly over the picture's pixels without copying them, so draws change the
// picture itself. The picture must outlive the device, and its pixel storage must not move in the
// meantime.
std::unique_ptr<RenderDevice> RenderDevice::ForPicture(Texture& picture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.Pixels().data(), std::max(1, picture.Width()), std::max(1, picture.Height()), 32,
        std::max(1, picture.Width()) * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Debug::LogError(std::string("[RenderDevice] Cannot draw into \"") + picture.Name +
                        "\": " + SDL_GetError());
        // The surface may have been made although the renderer was not, and nobody else would free
        // it.
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, surface));
}

std::unique_ptr<RenderDevice> RenderDevice::ForPictureBand(Texture& band, glm::ivec2 pictureSize) {
    std::unique_ptr<RenderDevice> device = ForPicture(band);
    if (!device) return nullptr;
    device->pictureSize = pictureSize;
    device->ShowRowsFrom(0);
    return device;
}

void RenderDevice::ShowRowsFrom(int top) {
    // The viewport's offset moves SDL's whole-pixel positions, so each band draws exactly the
    // pixels the whole picture would hold there; SDL keeps what falls inside the band.
    bandTop = top;
    const SDL_Rect whole{0, -top, pictureSize.x, pictureSize.y};
    SDL_RenderSetViewport(renderer, &whole);
}

RenderDevice::~RenderDevice() {
    // The cached textures belong to the renderer, so they go before it does.
    cache.reset();
    // A surface is present only when the device was made by ForPicture, and then renderer and
    // surface are its own. A renderer handed in by a caller is left alone. The renderer goes first
    // because it draws into the surface.
    if (surface) {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

glm::ivec2 RenderDevice::Size() const {
    if (pictureSize.x > 0) return pictureSize;
    glm::ivec2 size(0);
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &size.x, &size.y);
    else
        SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
    return size;
}

void RenderDevice::Clear(const Color& color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void RenderDevice::SetClip(std::optional<PixelRect> clip) {
    // Kept besides being given to SDL, because Area cuts polygons by it and DrawPicture sets it
    // again after a stretch.
    this->clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->X, clip->Y, std::max(0, clip->Width), std::max(0, clip->Height)};
    SDL_RenderSetClipRect(renderer, &rect);
}

void RenderDevice::DrawPicture(const Texture& picture, const Rect& part,
                               const std::array<glm::vec2, 4>& corners, const Color& tint) {
    if (tint.A <= 0 || part.Width <= 0 || part.Height <= 0) return;
    if (DrawnInRows(picture, part, corners, tint)) return;
    const Upload* upload = cache->Picture(picture);
    if (!upload) return;
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureBlendMode(
        upload->Handle, upload->Opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (const std::optional<SDL_Rect> to = Upright(corners)) {
        if (to->w <= 0 || to->h <= 0) return;
        const SDL_Rect from{
            static_cast<int>(std::lround(part.X)), static_cast<int>(std::lround(part.Y)),
            static_cast<int>(std::lround(part.Width)), static_cast<int>(std::lround(part.Height))};
        const bool stretched = from.w != to->w || from.h != to->h;
        const bool blended = !upload->Opaque || c.a != 255;
        const PixelRect area = Area();
        const bool cut = !Inside(*to, area);
        // SDL's software renderer blends a stretched picture texel by texel through its slow
        // path, and stretches one that the target's edge cuts into a copy as large as the whole
        // picture on the screen first. There the texels that show are stretched once into a
        // copy kept at that size, which SDL copies or blends by its fast path.
        if (software && stretched && (blended || cut)) {
            std::optional<std::pair<SDL_Rect, SDL_Rect>> shown = ShownPart(from, *to, area);
            if (!shown) return;
            const auto& [texels, onTarget] = *shown;
            const glm::ivec2 size = Size();
            if (static_cast<int64_t>(onTarget.w) * onTarget.h <=
                2 * static_cast<int64_t>(size.x) * size.y) {
                const Upload* copy =
                    cache->Stretched(*upload, picture.Id(), texels, onTarget.w, onTarget.h);
                SetClip(clip);
                if (copy) {
                    SDL_SetTextureBlendMode(copy->Handle,
                                            blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                    SDL_SetTextureColorMod(copy->Handle, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(copy->Handle, c.a);
                    SDL_RenderCopy(renderer, copy->Handle, nullptr, &onTarget);
                    return;
                }
            }
            SDL_SetTextureBlendMode(upload->Handle,
                                    blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        if (!stretched || !software || !cut) {
            SDL_SetTextureColorMod(upload->Handle, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(upload->Handle, c.a);
            SDL_RenderCopy(renderer, upload->Handle, &from, &*to);
            return;
        }
    }
    SDL_SetTextureColorMod(upload->Handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(upload->Handle, 255);
    const float w = static_cast<float>(upload->Width);
    const float h = static_cast<float>(upload->Height);
    const float u0 = part.X / w;
    const float u1 = (part.X + part.Width) / w;
    const float v0 = part.Y / h;
    const float v1 = (part.Y + part.Height) / h;
    DrawClipped(renderer, upload->Handle, TileBy(*upload, software),
                {{{corners[0].x, corners[0].y}, c, {u0, v0}},
                 {{corners[1].x, corners[1].y}, c, {u1, v0}},
                 {{corners[2].x, corners[2].y}, c, {u1, v1}},
                 {{corners[3].x, corners[3].y}, c, {u0, v1}}},
                Area());
}

bool RenderDevice::DrawnInRows(const Texture& picture, const Rect& part,
                               const std::array<glm::vec2, 4>& corners, const Color& tint) {
    // A band device draws a stretched picture that its band cuts as the whole picture would
    // hold it, row for row, and keeps the band's rows: SDL would stretch it whole into a copy
    // first, and stretch a part of it otherwise than the whole. The picture is read as it is,
    // never uploaded whole.
    if (pictureSize.x <= 0) return false;
    const std::optional<SDL_Rect> to = Upright(corners);
    if (!to || to->w <= 0 || to->h <= 0) return false;
    const SDL_Rect from{
        static_cast<int>(std::lround(part.X)), static_cast<int>(std::lround(part.Y)),
        static_cast<int>(std::lround(part.Width)), static_cast<int>(std::lround(part.Height))};
    const PixelRect band = BandArea();
    if ((from.w == to->w && from.h == to->h) ||
        Inside(*to, {band.X, band.Y, band.Width, band.Height}))
        return false;
    if (std::optional<std::pair<SDL_Rect, SDL_Rect>> shown = ShownPart(from, *to, Area())) {
        const auto& [texels, onTarget] = *shown;
        const bool blended = !cache->Opaque(picture) || ToSdl(tint).a != 255;
        const std::vector<uint8_t>& pixels = picture.Pixels();
        const size_t width = static_cast<size_t>(picture.Width());
        DrawStretchedRows(
            [&](int x, int y, uint8_t* rgba) {
                std::copy_n(pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4, rgba);
            },
            {texels.x, texels.y, texels.w, texels.h},
            {onTarget.x, onTarget.y, onTarget.w, onTarget.h}, blended, tint);
    }
    return true;
}

PixelRect RenderDevice::BandArea() const {
    return {0, bandTop, pictureSize.x, surface ? surface->h : 0};
}

void RenderDevice::DrawGenerated(glm::ivec2 size, const TexelSource& texel, const PixelRect& to) {
    if (!DrawsInBands() || size.x <= 0 || size.y <= 0) return;
    DrawStretchedRows(texel, {0, 0, size.x, size.y}, to, false, {1, 1, 1, 1});
}

void RenderDevice::DrawStretchedRows(const TexelSource& texel, const PixelRect& texels,
                                     const PixelRect& onTarget, bool blended, const Color& tint) {
    const int first = std::max(onTarget.Y, bandTop);
    const int last = std::min(onTarget.Y + onTarget.Height, bandTop + (surface ? surface->h : 0));
    if (last <= first || onTarget.Width <= 0) return;
    // SDL's own nearest stretch: each target pixel takes the texel under its centre, stepped in
    // 16.16 fixed point from half a step in.
    const uint64_t stepX = (static_cast<uint64_t>(texels.Width) << 16) / onTarget.Width;
    const uint64_t stepY = (static_cast<uint64_t>(texels.Height) << 16) / onTarget.Height;
    const int rows = last - first;
    std::vector<uint8_t> pixels(static_cast<size_t>(onTarget.Width) * rows * 4);
    const size_t rowBytes = static_cast<size_t>(onTarget.Width) * 4;
    int previousRow = -1;
    for (int row = 0; row < rows; ++row) {
        const uint64_t y = static_cast<uint64_t>(first - onTarget.Y + row);
        const int sourceRow = texels.Y + static_cast<int>((stepY / 2 + y * stepY) >> 16);
        uint8_t* out = pixels.data() + static_cast<size_t>(row) * rowBytes;
        // A row or texel stretched over several takes its texels once.
        if (sourceRow == previousRow) {
            std::copy_n(out - rowBytes, rowBytes, out);
            continue;
        }
        previousRow = sourceRow;
        int previousX = -1;
        for (int x = 0; x < onTarget.Width; ++x) {
            const int sourceX =
                texels.X + static_cast<int>((stepX / 2 + static_cast<uint64_t>(x) * stepX) >> 16);
            if (sourceX == previousX)
                std::copy_n(out + (x - 1) * 4, 4, out + x * 4);
            else
                texel(sourceX, sourceRow, out + x * 4);
            previousX = sourceX;
        }
    }
    SDL_Texture* rowsTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, onTarget.Width, rows);
    if (!rowsTexture) return;
    const SDL_Color c = ToSdl(tint);
    SDL_UpdateTexture(rowsTexture, nullptr, pixels.data(), onTarget.Width * 4);
    SDL_SetTextureBlendMode(rowsTexture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(rowsTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(rowsTexture, c.a);
    const SDL_Rect to{onTarget.X, first, onTarget.Width, rows};
    SDL_RenderCopy(renderer, rowsTexture, nullptr, &to);
    SDL_DestroyTexture(rowsTexture);
}

// The part of the target that draws can reach: the whole of it, or its overlap with the clip. Both
// the polygon cutting and the test for a cut picture rely on it.
PixelRect RenderDevice::Area() const {
    const glm::ivec2 size = Size();
    SDL_Rect area{0, 0, size.x, size.y};
    if (clip) {
        const SDL_Rect limit{clip->X, clip->Y, std::max(0, clip->Width), std::max(0, clip->Height)};
        // Without an overlap the result is set to an empty rectangle, not left as the intersection
        // call had it.
        if (!SDL_IntersectRect(&area, &limit, &area)) area = {0, 0, 0, 0};
    }
    return {area.x, area.y, area.w, area.h};
}

void RenderDevice::DrawPicture(const Texture& picture, const Rect& part, const PixelRect& to,
                               const Color& tint) {
    DrawPicture(picture, part, CornersOf(to), tint);
}

void RenderDevice::FillPolygon(const glm::vec2* corners, int count, const Color& color) {
    // Counts outside 3 to 8 are ignored without a log line. The corners must form a convex
    // polygon, since both the clipping and the fan rely on it.
    if (count < 3 || count > 8 || color.A <= 0) return;
    const SDL_Color c = ToSdl(color);
    // An opaque colour needs no blending, which SDL's software triangles do through a copy.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> polygon;
    for (int i = 0; i < count; ++i) polygon.push_back({{corners[i].x, corners[i].y}, c, {0, 0}});
    // No texture and a zero size, so the colour goes out as one fan without tiles.
    DrawClipped(renderer, nullptr, {}, std::move(polygon), Area());
}

void RenderDevice::DrawText(const TextLook& look, const PixelRect& area, const Color& color) {
    DrawText(look, area, CornersOf(area), color);
}

void RenderDevice::DrawText(const TextLook& look, const PixelRect& area,
                            const std::array<glm::vec2, 4>& corners, const Color& color) {
    if (look.Content.empty() || color.A <= 0) return;
    const Upload* upload = cache->Text(look, WrapWidth(look, area));
    if (!upload) return;
    const PixelRect placed = PlaceBlock(look, area, upload->Width, upload->Height);
    const SDL_Color c = ToSdl(color);
    if (Upright(corners)) {
        const SDL_Rect to{placed.X, placed.Y, placed.Width, placed.Height};
        SDL_SetTextureColorMod(upload->Handle, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(upload->Handle, c.a);
        SDL_RenderCopy(renderer, upload->Handle, nullptr, &to);
        return;
    }
    // The placed block's corners carried along by the turned rectangle.
    auto at = [&](int x, int y) {
        const float u =
            area.Width ? static_cast<float>(x - area.X) / static_cast<float>(area.Width) : 0.0f;
        const float v =
            area.Height ? static_cast<float>(y - area.Y) / static_cast<float>(area.Height) : 0.0f;
        const glm::vec2 p =
            corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
        return SDL_FPoint{p.x, p.y};
    };
    SDL_SetTextureColorMod(upload->Handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(upload->Handle, 255);
    const int r = placed.X + placed.Width;
    const int b = placed.Y + placed.Height;
    DrawClipped(renderer, upload->Handle, TileBy(*upload, software),
                {{at(placed.X, placed.Y), c, {0, 0}},
                 {at(r, placed.Y), c, {1, 0}},
                 {at(r, b), c, {1, 1}},
                 {at(placed.X, b), c, {0, 1}}},
                Area());
}

PixelRect RenderDevice::PlaceText(const TextLook& look, const PixelRect& area) {
    const Upload* upload =
        look.Content.empty() ? nullptr : cache->Text(look, WrapWidth(look, area));
    if (!upload) return {area.X, area.Y, 0, 0};
    return PlaceBlock(look, area, upload->Width, upload->Height);
}

PixelRect RenderDevice::TextInk(const TextLook& look, const PixelRect& area) {
    const PixelRect none{area.X, area.Y, 0, 0};
    TTF_Font* font = look.Content.empty() ? nullptr : cache->Font(look.PixelSize, look.Bold);
    if (!font) return none;
    TTF_SetFontWrappedAlign(font, WrapAlignOf(look.Alignment));
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, look.Content.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(WrapWidth(look, area)));
    SDL_Surface* pixels =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!pixels) return none;
    const PixelRect block = PlaceBlock(look, area, pixels->w, pixels->h);
    int left = pixels->w, right = -1, top = pixels->h, bottom = -1;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x)
            if (row[x * 4 + 3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    SDL_FreeSurface(pixels);
    if (right < 0) return none;
    return {block.X + left, block.Y + top, right - left + 1, bottom - top + 1};
}

uint64_t RenderDevice::Uploads() const { return cache->uploads; }

void RenderDevice::FinishFrame() {
    // Queued draws are carried out first, while the textures they use still exist.
    SDL_RenderFlush(renderer);
    cache->FreeUnused();
}

std::shared_ptr<Texture> RenderDevice::ReadPixels() const {
    // Draws still waiting in SDL's queue must reach the target before it is read.
    SDL_RenderFlush(renderer);
    // The picture gets at least one pixel each way, even if the size came back as zero.
    const glm::ivec2 size = glm::max(Size(), glm::ivec2(1));
    auto picture = std::make_shared<Texture>("Screen", size.x, size.y);
    // On failure the error is logged and the picture is still returned, so callers get no null
    // from here.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->Pixels().data(),
                             picture->Width() * 4) != 0)
        Debug::LogError(std::string("[RenderDevice] Cannot read the screen back: ") +
                        SDL_GetError());
    return picture;
}

// Clockwise from the top left, the order Upright and DrawPicture expect. Right and bottom are the
// edges just past the last pixel: X 10 and width 5 give 15.
std::array<glm::vec2, 4> CornersOf(const PixelRect& rect) {
    const float l = static_cast<float>(rect.X);
    const float t = static_cast<float>(rect.Y);
    const float r = static_cast<float>(rect.X + rect.Width);
    const float b = static_cast<float>(rect.Y + rect.Height);
    return {glm::vec2{l, t}, {r, t}, {r, b}, {l, b}};
}

}  // namespace engine
