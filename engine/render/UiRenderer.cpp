/*
 * Paints the UI on the CPU into an RGBA texture, element by element in the raycaster's draw order,
 * so later elements cover earlier ones. For each element the screen rectangle and clip are turned
 * into picture rows, the clip is set on the target, and the enabled images, raw images, texts and
 * input fields are drawn in component order. Everything drawn goes through Blit, which chooses
 * between its own blending loop and SDL's. Draw prepares an opaque black picture for DrawOver, and
 * DrawToPng saves what Draw returns.
 */
#include "engine/render/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface borrows the pixels, so the texture must outlive it. The writable Pixels() also
// raises the texture's version, marks a redraw and makes the texture keep its pixels from then on.
SurfacePtr Wrap(Texture& t) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        t.Pixels().data(), t.Width(), t.Height(), 32, t.Width() * 4, SDL_PIXELFORMAT_RGBA32));
}

// A surface that only reads the texture, so that a picture of the resources folder can still
// be released after it was drawn.
SurfacePtr WrapForReading(const Texture& t) {
    // SDL takes a mutable pointer, hence the cast. The const Pixels() counts a read and leaves the
    // source in place, where the writable one would drop it.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.Pixels().data()),
                                                         t.Width(), t.Height(), 32, t.Width() * 4,
                                                         SDL_PIXELFORMAT_RGBA32));
}

// Clamping comes first, so that colours outside 0 to 1 do not wrap around in 8 bits; 0.5 gives
// 127.5, which rounds to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A rectangle of screen pixels (origin bottom-left) as rows from the top of a picture.
SDL_Rect ToPicture(const UiBox& box, int pictureHeight) {
    // Edges are rounded, not sizes, so boxes that share an edge meet without a gap. With X 0.4 and
    // width 10.2 the edges are 0 and 11, so the width is 11. Vertically, Y 10 and height 20 in a
    // picture of 100 rows become rows 70 to 90.
    const long left = std::lround(box.X);
    const long right = std::lround(box.X + box.Width);
    const long top = std::lround(static_cast<float>(pictureHeight) - (box.Y + box.Height));
    const long bottom = std::lround(static_cast<float>(pictureHeight) - box.Y);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// Edges that coincide count as inside.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Nearest-sample stretching with blending, with the arithmetic of SDL's scaled blits (sampling
// at pixel centres in 16.16 fixed point; source colour and alpha modulated by the tint, colour
// premultiplied, then laid over the target, every step divided by 255), so the pixels are the
// same. SDL takes a generic path of several times the cost for it, and stretched sprites (the
// buttons, portraits and panels) are most of what a screen draws. Both surfaces are RGBA32;
// the destination lies inside the target's clip rectangle and the source part inside the
// source.
void BlendScaled(const SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target,
                 const SDL_Rect& to, const uint32_t mod[4]) {
    // Source pixels per target pixel, in 16.16; the callers must rule out empty rectangles, which
    // would divide by zero. Stretching 2 pixels to 4 gives a step of 32768 and a first sample at
    // 16384, so the samples fall at 0.25, 0.75, 1.25 and 1.75 and read columns 0, 0, 1, 1.
    const uint64_t stepX = (static_cast<uint64_t>(from.w) << 16) / static_cast<uint64_t>(to.w);
    const uint64_t stepY = (static_cast<uint64_t>(from.h) << 16) / static_cast<uint64_t>(to.h);
    // Byte offsets within a source row, worked out once because they are the same for each row.
    std::vector<int> columns(static_cast<size_t>(to.w));
    for (int x = 0; x < to.w; ++x)
        columns[static_cast<size_t>(x)] =
            (from.x + static_cast<int>((stepX / 2 + static_cast<uint64_t>(x) * stepX) >> 16)) * 4;
    // Modulating by 255 changes nothing, so these flags only save the multiplications and
    // divisions.
    const bool modulated = mod[0] != 255 || mod[1] != 255 || mod[2] != 255;
    const bool faded = mod[3] != 255;
    for (int y = 0; y < to.h; ++y) {
        const int row =
            from.y + static_cast<int>((stepY / 2 + static_cast<uint64_t>(y) * stepY) >> 16);
        const auto* in = static_cast<const uint8_t*>(source->pixels) +
                         static_cast<ptrdiff_t>(row) * source->pitch;
        auto* out = static_cast<uint8_t*>(target->pixels) +
                    static_cast<ptrdiff_t>(to.y + y) * target->pitch +
                    static_cast<ptrdiff_t>(to.x) * 4;
        for (int x = 0; x < to.w; ++x, out += 4) {
            const uint8_t* p = in + columns[static_cast<size_t>(x)];
            uint32_t a = p[3];
            if (faded) a = a * mod[3] / 255;
            if (a == 0) continue;
            uint32_t c[3] = {p[0], p[1], p[2]};
            if (modulated)
                for (int k = 0; k < 3; ++k) c[k] = c[k] * mod[k] / 255;
            // The formula below would give the same here: with nothing left of the target, the
            // colour times 255 / 255 is the colour itself.
            if (a == 255) {
                out[0] = static_cast<uint8_t>(c[0]);
                out[1] = static_cast<uint8_t>(c[1]);
                out[2] = static_cast<uint8_t>(c[2]);
                out[3] = 255;
                continue;
            }
            const uint32_t rest = 255 - a;
            // Each term is divided on its own, and merging the divisions would change pixels:
            // colour 200 at alpha 128 over 100 gives 100 + 49 = 149, while one division of the sum
            // gives 150.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(c[k] * a / 255 + rest * out[k] / 255);
            // Over an opaque target this stays 255, so an opaque picture remains opaque.
            out[3] = static_cast<uint8_t>(a + rest * out[3] / 255);
        }
    }
}

// Blends part of a picture, scaled and tinted, into the target.
void Blit(SDL_Surface* source, SDL_Rect from, SDL_Surface* target, SDL_Rect to, const Color& tint) {
    // A fill amount of zero ends here with an empty rectangle, which also keeps zero sizes away
    // from the divisions in BlendScaled.
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || tint.A <= 0) return;
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    const bool stretched = from.w != to.w || from.h != to.h;
    // BlendScaled does no clipping or format conversion of its own, so a rectangle that crosses
    // the clip or leaves the source goes to SDL instead.
    if (stretched && source->format->format == SDL_PIXELFORMAT_RGBA32 &&
        target->format->format == SDL_PIXELFORMAT_RGBA32 && Contains(clip, to) &&
        Contains({0, 0, source->w, source->h}, from)) {
        const uint32_t mod[4] = {Channel(tint.R), Channel(tint.G), Channel(tint.B),
                                 Channel(tint.A)};
        BlendScaled(source, from, target, to, mod);
        return;
    }
    // These settings stay on the surface, and the white one serves many calls, so all of them are
    // set anew each time.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(source, Channel(tint.R), Channel(tint.G), Channel(tint.B));
    SDL_SetSurfaceAlphaMod(source, Channel(tint.A));
    if (!stretched)
        SDL_BlitSurface(source, &from, target, &to);
    else
        SDL_BlitScaled(source, &from, target, &to);
}

// The part a fill amount keeps of the source and of the destination.
void ApplyFill(FillMethod method, float amount, SDL_Rect& from, SDL_Rect& to) {
    // Source and destination are cut by the same share, so a partly filled picture is uncovered
    // rather than squeezed.
    if (amount >= 1.0f) return;
    if (method == FillMethod::HORIZONTAL) {
        // The left part stays: at 0.25, a source 64 wide and a destination 100 wide keep 16 and 25
        // columns.
        from.w = static_cast<int>(std::lround(static_cast<float>(from.w) * amount));
        to.w = static_cast<int>(std::lround(static_cast<float>(to.w) * amount));
        return;
    }
    // Any other method keeps the bottom part, so both tops move down by what is cut off: a
    // destination at row 50, 40 high, filled to 0.25 keeps 10 rows from row 80.
    const int keptFrom = static_cast<int>(std::lround(static_cast<float>(from.h) * amount));
    const int keptTo = static_cast<int>(std::lround(static_cast<float>(to.h) * amount));
    from.y += from.h - keptFrom;
    from.h = keptFrom;
    to.y += to.h - keptTo;
    to.h = keptTo;
}

// Aligns the lines of a wrapped text with one another inside the rendered block; Align then places
// the block as a whole, so only the horizontal part matters here.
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
SDL_Rect Align(TextAnchor anchor, const SDL_Rect& area, int w, int h) {
    // Relies on the order of TextAnchor, three columns to a row: MIDDLE_RIGHT is 5, so column 2
    // and row 1. Reordering the enum would misplace texts.
    const int index = static_cast<int>(anchor);
    const int column = index % 3;
    const int row = index / 3;
    const int x = column == 0   ? area.x
                  : column == 1 ? area.x + (area.w - w) / 2
                                : area.x + area.w - w;
    // A block taller than the area is not shrunk: centred, it sticks out at both ends, and the
    // clip set on the target decides what shows.
    const int y = row == 0 ? area.y : row == 1 ? area.y + (area.h - h) / 2 : area.y + area.h - h;
    return {x, y, w, h};
}

}  // namespace

// The fonts opened so far, by pixel size and weight, owned here and closed with the renderer. A
// failed open is kept as nullptr, so it is not tried again for each text.
struct UiRenderer::Fonts {
    struct Key {
        int Size;
        bool Bold;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, TTF_Font*> open;
    std::set<std::string> reported;
    bool ready = false;

    Fonts() {
        static std::once_flag once;
        static bool initialised = false;
        // SDL_ttf is started once for the whole process; later renderers only copy the stored
        // outcome, so a failed start is neither retried nor logged again.
        std::call_once(once, [] {
            initialised = TTF_Init() == 0;
            if (!initialised)
                Debug::LogError(std::string("[UiRenderer] Cannot start SDL_ttf: ") +
                                TTF_GetError());
        });
        ready = initialised;
    }
    ~Fonts() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
    }

    // The font at that pixel size, or nullptr (reported once per file) when it cannot be opened.
    TTF_Font* Get(int size, bool bold) {
        if (!ready) return nullptr;
        // The entry goes in as nullptr before the font is opened, so one lookup serves both the
        // hit and the insertion.
        auto [it, added] = open.try_emplace(Key{size, bold}, nullptr);
        if (!added) return it->second;
        const std::string path = std::string(FONT_FOLDER) + "/" + (bold ? BOLD_FONT : REGULAR_FONT);
        it->second = TTF_OpenFont(path.c_str(), size);
        // Keyed by path and not by size, so a missing file asked for at ten sizes is logged once.
        if (!it->second && reported.insert(path).second)
            Debug::LogError("[UiRenderer] Cannot open the font " + path + ": " + TTF_GetError() +
                            "; texts are left out (install fonts-dejavu-core).");
        return it->second;
    }
};

UiRenderer::UiRenderer() : fonts(std::make_unique<Fonts>()) {}

// Defined here because the unique_ptr can only delete Fonts where that type is complete.
UiRenderer::~UiRenderer() = default;

std::shared_ptr<Texture> UiRenderer::Draw() {
    const DeviceInfo& device = Device();
    // At least one pixel each way, even when the device reports no size.
    auto picture = std::make_shared<Texture>("Screen", std::max(1, device.ScreenWidth),
                                             std::max(1, device.ScreenHeight));
    std::vector<uint8_t>& pixels = picture->Pixels();
    // A new texture is transparent black; setting each fourth byte makes it opaque black.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    DrawOver(*picture);
    return picture;
}

// Blends over what the picture already holds and clears nothing first.
void UiRenderer::DrawOver(Texture& picture) {
    SurfacePtr target = Wrap(picture);
    if (!target) {
        Debug::LogError(std::string("[UiRenderer] Cannot draw into \"") + picture.Name +
                        "\": " + SDL_GetError());
        return;
    }
    const int height = picture.Height();
    const float scale = Canvas::ScaleFactor();
    // Stands in for the picture of an image without one: stretched over the rectangle, its colour
    // comes from the tint alone.
    SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));

    auto drawPicture = [&](const Texture* texture, SDL_Rect from, SDL_Rect to, const Color& tint) {
        if (!texture) {
            Blit(white.get(), {0, 0, 1, 1}, target.get(), to, tint);
            return;
        }
        SurfacePtr source = WrapForReading(*texture);
        if (source) Blit(source.get(), from, target.get(), to, tint);
    };
    auto drawText = [&](const std::string& text, int fontSize, FontStyle style, TextAnchor anchor,
                        const Color& color, SDL_Rect area) {
        if (text.empty() || color.A <= 0) return;
        // Font sizes follow the canvas scale: 14 at a scale of 1.5 opens the font at 21 pixels.
        const int pixels =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
        TTF_Font* font = fonts->Get(pixels, style == FontStyle::BOLD);
        if (!font) return;
        // The alignment is stored in the cached font, which other texts share, so it is set before
        // each rendering.
        TTF_SetFontWrappedAlign(font, WrapAlignOf(anchor));
        // Rendered with full alpha; the colour's own alpha is applied once, by the blit below.
        SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(),
            SDL_Color{Channel(color.R), Channel(color.G), Channel(color.B), 255},
            static_cast<Uint32>(std::max(0, area.w))));
        if (!rendered) return;
        SDL_Rect to = Align(anchor, area, rendered->w, rendered->h);
        // The glyphs already carry the colour, so the tint is white and only fades them. The block
        // is copied at its own size, without stretching.
        Blit(rendered.get(), {0, 0, rendered->w, rendered->h}, target.get(), to,
             {1, 1, 1, color.A});
    };

    for (GameObject* element : UiRaycaster::DrawOrder()) {
        const SDL_Rect area = ToPicture(ScreenRectOf(*element), height);
        const SDL_Rect clip = ToPicture(ScreenClipOf(*element), height);
        // SDL also cuts the clip to the surface, which is what keeps BlendScaled from writing
        // outside the picture.
        SDL_SetClipRect(target.get(), &clip);
        const Button* button = element->GetComponent<Button>();
        for (const auto& component : element->Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (!image->Enabled()) continue;
                std::shared_ptr<Sprite> sprite = image->GetSprite();
                // An enabled button's state sprite replaces the own sprite of each enabled image
                // on the same element.
                if (button && button->Enabled() && button->StateSprite())
                    sprite = button->StateSprite();
                // Matches the white pixel, for images without a sprite.
                SDL_Rect from{0, 0, 1, 1};
                if (sprite) {
                    const Rect& r = sprite->GetRect();
                    from = {static_cast<int>(std::lround(r.X)), static_cast<int>(std::lround(r.Y)),
                            static_cast<int>(std::lround(r.Width)),
                            static_cast<int>(std::lround(r.Height))};
                }
                SDL_Rect to = area;
                // Must follow the choice of sprite, since it cuts the source rectangle as well.
                ApplyFill(image->GetFillMethod(), image->FillAmount(), from, to);
                drawPicture(sprite ? sprite->GetTexture().get() : nullptr, from, to,
                            image->GetColor());
            } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
                if (!raw->Enabled()) continue;
                const Texture* texture = raw->GetTexture().get();
                SDL_Rect from{0, 0, texture ? texture->Width() : 1,
                              texture ? texture->Height() : 1};
                drawPicture(texture, from, area, raw->GetColor());
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                if (!text->Enabled()) continue;
                drawText(text->GetText(), text->FontSize(), text->Style(), text->Alignment(),
                         text->GetColor(), area);
            } else if (const auto* field = dynamic_cast<const InputField*>(component.get())) {
                if (!field->Enabled()) continue;
                const int padding = static_cast<int>(std::lround(INPUT_FIELD_PADDING * scale));
                // Padding applies left and right only; a field narrower than both paddings gets
                // width 0 instead of a negative one.
                const SDL_Rect inner{area.x + padding, area.y, std::max(0, area.w - 2 * padding),
                                     area.h};
                const bool empty = field->GetText().empty();
                Color color = field->TextColor();
                // The placeholder uses the text's colour at half its alpha.
                if (empty) color.A *= 0.5f;
                drawText(empty ? field->Placeholder() : field->GetText(), field->FontSize(),
                         FontStyle::NORMAL, field->Alignment(), color, inner);
            }
        }
    }
}

bool UiRenderer::DrawToPng(const std::filesystem::path& file) {
    const std::vector<uint8_t> png = Draw()->EncodeToPNG();
    // Empty bytes mean the encoding failed, which EncodeToPNG has already logged.
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the last bytes before the check, so a write that fails late is noticed too,
    // as is a file that could not be opened.
    out.close();
    if (!out) {
        Debug::LogError("[UiRenderer] Cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
