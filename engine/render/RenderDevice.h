// The one drawing path of the game: pictures, texts and flat polygons drawn through an SDL
// renderer, whichever backs it (the window's accelerated renderer, WebGL in a browser, or SDL's
// software renderer over a picture in memory for screenshots and render targets). Pictures and
// texts become renderer textures, uploaded when first drawn and again only when they change;
// texts are kept per string, size and wrapping. Positions are pixels of the current target,
// rows from the top.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A pixel rectangle of the target, rows from the top.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// How a text is laid out: its UTF-8 string, font pixel size and weight, wrapped to a width and
// aligned in its rectangle. A single line is never wrapped; one wider than its rectangle runs
// out on the right, or with EndInView its end stays in view and its start runs out on the left
// (what a text box shows while its text is typed).
struct TextLook {
    std::string Content;
    int PixelSize = 1;
    bool Bold = false;
    TextAnchor Alignment{};
    bool SingleLine = false;
    bool EndInView = false;
};

// The rectangle's corners in DrawPicture's order.
std::array<glm::vec2, 4> CornersOf(const PixelRect& rect);

class RenderDevice {
public:
    static constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* REGULAR_FONT = "DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "DejaVuSans-Bold.ttf";

    // Draws through a renderer the caller owns and keeps alive longer than the device; the
    // target is whatever the caller set on it (the window's screen texture).
    explicit RenderDevice(SDL_Renderer* renderer);
    // A software device drawing straight into the picture's pixels; the picture must outlive
    // the device and keep its size. Nullptr and a "[RenderDevice]" error line when SDL cannot
    // make one.
    static std::unique_ptr<RenderDevice> ForPicture(Texture& picture);
    // A software device that draws a band of rows of a larger picture into band: everything is
    // laid out as for the whole picture of pictureSize (Size() is that), and only the rows from
    // ShowRowsFrom's on, as many as the band has, are kept. The band must outlive the device.
    static std::unique_ptr<RenderDevice> ForPictureBand(Texture& band, glm::ivec2 pictureSize);
    // Moves a band device on to the rows from top (the picture's rows, from its top).
    void ShowRowsFrom(int top);
    // True for a band device.
    bool DrawsInBands() const { return pictureSize.x > 0; }
    // A band device's rows of an opaque picture of that size that exists only as its texels,
    // stretched over the rectangle as DrawPicture stretches one: texel(x, y, rgba) gives each
    // texel the rows need (rows from the top), and nothing of it is held whole.
    using TexelSource = std::function<void(int x, int y, uint8_t* rgba)>;
    void DrawGenerated(glm::ivec2 size, const TexelSource& texel, const PixelRect& to);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The size of what is drawn into (the current target), in pixels.
    glm::ivec2 Size() const;

    // Fills the whole target (the clip left aside) with a colour, alpha included.
    void Clear(const Color& color);
    // Limits the drawing to a rectangle; nothing clears it.
    void SetClip(std::optional<PixelRect> clip);

    // Draws part of a picture (texels of the picture, rows from the top) onto four corners
    // (top-left, top-right, bottom-right, bottom-left of the part), tinted and blended by the
    // tint's alpha. An upright rectangle takes SDL's exact copy; any other shape, or a stretched
    // rectangle that the target's edge cuts, the triangles of the part that shows. A picture
    // whose every texel is opaque, untinted by alpha, is copied over what is below.
    void DrawPicture(const Texture& picture, const Rect& part,
                     const std::array<glm::vec2, 4>& corners, const Color& tint);
    // A picture stretched over a whole pixel rectangle.
    void DrawPicture(const Texture& picture, const Rect& part, const PixelRect& to,
                     const Color& tint);
    // A convex polygon of up to 8 corners in one colour, blended by its alpha.
    void FillPolygon(const glm::vec2* corners, int count, const Color& color);
    // Draws a text inside the rectangle where its alignment puts it, wrapped to the rectangle's
    // width, its lines allowed to run over the top or bottom; the corners turn it with the
    // rectangle when it is not upright (same order as DrawPicture's).
    void DrawText(const TextLook& look, const PixelRect& area, const Color& color);
    void DrawText(const TextLook& look, const PixelRect& area,
                  const std::array<glm::vec2, 4>& corners, const Color& color);
    // Where DrawText sets the text's block of lines in the rectangle (zero-sized at the
    // rectangle's corner for a text that draws nothing).
    PixelRect PlaceText(const TextLook& look, const PixelRect& area);
    // The part of an upright rectangle that DrawText inks with the text's lines (the glyphs'
    // painted pixels, not the block the lines are set in); zero-sized, at the rectangle's
    // corner, for a text that draws nothing.
    PixelRect TextInk(const TextLook& look, const PixelRect& area);

    // Pictures and texts uploaded to the renderer since the device was made.
    uint64_t Uploads() const;
    // Called once a frame is drawn: frees the uploads no drawing used for a while.
    void FinishFrame();
    // The target's pixels as a picture (RGBA, rows from the top).
    std::shared_ptr<Texture> ReadPixels() const;

private:
    struct Cache;
    RenderDevice(SDL_Renderer* renderer, SDL_Surface* owned);
    // What drawing may reach now: the target (a band device's whole picture) within the clip.
    PixelRect Area() const;
    // The picture's rows a band device keeps now.
    PixelRect BandArea() const;
    // For a band device, draws an upright stretched picture that its band cuts, and says so.
    bool DrawnInRows(const Texture& picture, const Rect& part,
                     const std::array<glm::vec2, 4>& corners, const Color& tint);
    // A band device's rows of texels stretched onto a rectangle of the picture, tinted.
    void DrawStretchedRows(const TexelSource& texel, const PixelRect& texels,
                           const PixelRect& onTarget, bool blended, const Color& tint);

    SDL_Renderer* renderer;
    SDL_Surface* surface;       // owned, for a device over a picture
    glm::ivec2 pictureSize{0};  // a band device's whole picture; zero for any other device
    int bandTop = 0;            // the picture's row a band device's first row shows
    std::unique_ptr<Cache> cache;
    std::optional<PixelRect> clip;
    bool software = false;  // SDL's software renderer, which stretches and blends slowly
};

}  // namespace engine
