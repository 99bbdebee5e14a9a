/*
 * Draws the UI elements through a render device and measures their text. For each element in the
 * raycaster's draw order, the drawing loop turns its screen box and clip into target pixels,
 * gathers its turns, then draws its images, texts and input fields in component order, so what
 * comes later lies on top. Boxes arrive with their origin at the bottom-left and leave with rows
 * counted from the top. The overload without a device, and the PNG writer built on it, go through
 * a picture in memory and end in the same loop.
 */
#include "engine/draw/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// A rectangle of screen pixels (origin bottom-left) as rows from the top of the target.
PixelRect ToTarget(const UiBox& box, int targetHeight) {
    // The edges are rounded, not the size, so boxes that share an edge still meet. With X 10.4 and
    // Width 10.2 the edges are 10 and 21, giving a width of 11, and a neighbour starting at 20.6
    // begins at 21 too.
    const long left = std::lround(box.X);
    const long right = std::lround(box.X + box.Width);
    const long top = std::lround(static_cast<float>(targetHeight) - (box.Y + box.Height));
    const long bottom = std::lround(static_cast<float>(targetHeight) - box.Y);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// The part a fill amount keeps of the source and of the destination.
void ApplyFill(FillMethod method, float amount, Rect& from, PixelRect& to) {
    // A full amount leaves both rectangles alone; below that, both are cut by the same share, so
    // the picture is cropped and not squeezed.
    if (amount >= 1.0f) return;
    if (method == FillMethod::HORIZONTAL) {
        from.Width = std::round(from.Width * amount);
        to.Width = static_cast<int>(std::lround(static_cast<float>(to.Width) * amount));
        return;
    }
    // The other case keeps the lower part: at 0.25 a source 40 high keeps 10 rows and its Y moves
    // down by 30, and the destination is cut the same way.
    const float keptFrom = std::round(from.Height * amount);
    const int keptTo = static_cast<int>(std::lround(static_cast<float>(to.Height) * amount));
    from.Y += from.Height - keptFrom;
    from.Height = keptFrom;
    to.Y += to.Height - keptTo;
    to.Height = keptTo;
}

// The middle part of the source with the destination's proportions: a picture that fills the
// screen covers it without being stretched.
void Cover(Rect& from, const PixelRect& to) {
    if (to.Width <= 0 || to.Height <= 0 || from.Width <= 0 || from.Height <= 0) return;
    const float wanted = static_cast<float>(to.Width) / static_cast<float>(to.Height);
    // A source too wide loses its sides, one too tall its top and bottom. For a square
    // destination, a 200x100 source is cut to 100 wide and X moves by 50.
    if (from.Width / from.Height > wanted) {
        const float width = from.Height * wanted;
        from.X += (from.Width - width) * 0.5f;
        from.Width = width;
    } else {
        const float height = from.Width / wanted;
        from.Y += (from.Height - height) * 0.5f;
        from.Height = height;
    }
}

// The largest rectangle with the picture's proportions in the middle of the destination: a
// picture that keeps its proportions shows whole.
PixelRect Fit(const PixelRect& to, float width, float height) {
    if (to.Width <= 0 || to.Height <= 0 || width <= 0 || height <= 0) return to;
    // The smaller ratio lets both sides fit: 200x100 in a 100x100 destination gives 0.5, so 100x50
    // placed 25 below the top.
    const float scale =
        std::min(static_cast<float>(to.Width) / width, static_cast<float>(to.Height) / height);
    const int fittedWidth = static_cast<int>(std::lround(width * scale));
    const int fittedHeight = static_cast<int>(std::lround(height * scale));
    return {to.X + (to.Width - fittedWidth) / 2, to.Y + (to.Height - fittedHeight) / 2, fittedWidth,
            fittedHeight};
}

// The turn of an element about the screen's normal, in radians counter-clockwise.
float TurnOf(const GameObject& element) {
    // For a turn about z alone, z and w are the sine and cosine of half the angle: at 90 degrees
    // both are about 0.707, atan2 gives 45, doubled 90. Any tilt in x or y is not read.
    const glm::quat& q = element.GetTransform().LocalRotation();
    return 2.0f * std::atan2(q.z, q.w);
}

// How an element is turned on the target: the turns of it and of each element above it
// (below its canvas), each about that element's own centre. Empty when nothing turns.
struct Turns {
    struct Step {
        glm::vec2 Centre;  // target pixels
        float Cos;
        float Sin;
    };
    std::vector<Step> Steps;

    // Steps holds the element's own turn first and those of its ancestors after it. Apply runs
    // them in that order, so an outer turn carries along the corners that the inner ones have
    // already moved. The walk ends at the first object with a Canvas, whose own turn is left out.
    Turns(const GameObject& element, int targetHeight) {
        for (const GameObject* at = &element; at && !at->GetComponent<Canvas>();
             at = at->Parent()) {
            const float angle = TurnOf(*at);
            // Dropping turns too small to see keeps Steps empty for an upright element, and Apply
            // then returns the plain corners.
            if (std::abs(angle) < 1e-6f) continue;
            const UiBox box = ScreenRectOf(*at);
            const glm::vec2 centre{box.X + box.Width * 0.5f,
                                   static_cast<float>(targetHeight) - (box.Y + box.Height * 0.5f)};
            Steps.push_back({centre, std::cos(angle), std::sin(angle)});
        }
    }

    // The rectangle's corners (top-left, top-right, bottom-right, bottom-left) turned; rows
    // grow downwards, so a counter-clockwise turn on the screen is clockwise in the numbers.
    std::array<glm::vec2, 4> Apply(const PixelRect& rect) const {
        std::array<glm::vec2, 4> corners = CornersOf(rect);
        for (const Step& step : Steps)
            for (glm::vec2& p : corners) {
                // The offset is copied first because both new coordinates need the old ones. For
                // 90 degrees (Cos 0, Sin 1) an offset of (10, 0) becomes (0, -10): from the right
                // of the centre to above it.
                const glm::vec2 d = p - step.Centre;
                p = step.Centre +
                    glm::vec2(d.x * step.Cos + d.y * step.Sin, -d.x * step.Sin + d.y * step.Cos);
            }
        return corners;
    }
};

// One opaque white pixel, built on first use and kept. UiRenderer::Draw compares addresses with it
// to tell an element without a picture, so it must stay a single object.
const Texture& White() {
    static const Texture white("White", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

// A label's text at the screen's font size.
TextLook LookOf(const std::string& text, int fontSize, FontStyle style, TextAnchor anchor) {
    // Font sizes are in canvas units: 20 at a scale of 1.5 is 30 pixels. The result is at least 1,
    // however small the scale.
    const float scale = Canvas::ScaleFactor();
    return TextLook{
        text, std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale))),
        style == FontStyle::BOLD, anchor};
}

// Rectangles that do not meet give a width or height of 0, not a negative one: spans 0 to 10 and
// 20 to 30 give left 20, right 10 and so width 0.
PixelRect Overlap(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.X, b.X);
    const int top = std::max(a.Y, b.Y);
    const int right = std::min(a.X + a.Width, b.X + b.Width);
    const int bottom = std::min(a.Y + a.Height, b.Y + b.Height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A text box: its one line of text (or placeholder) inside its padding, clipped there; while
// focused, a mark along its edge and the caret after the text.
void DrawField(RenderDevice& device, const InputField& field, const PixelRect& area,
               const PixelRect& clip, const Turns& turns) {
    const float scale = Canvas::ScaleFactor();
    // At least one pixel, so that thin things such as the caret do not vanish on a small screen.
    auto pixels = [&](float units) {
        return std::max(1, static_cast<int>(std::lround(units * scale)));
    };
    const int padding = pixels(UiRenderer::INPUT_FIELD_PADDING);
    // Padding is taken from the left and right only; the text has the full height of the box.
    const PixelRect inner{area.X + padding, area.Y, std::max(0, area.Width - 2 * padding),
                          area.Height};
    const bool empty = field.GetText().empty();
    Color color = field.TextColor();
    // A placeholder shows in the text colour at half its opacity.
    if (empty) color.A *= 0.5f;
    TextLook look = LookOf(empty ? field.Placeholder() : field.GetText(), field.FontSize(),
                           FontStyle::NORMAL, field.Alignment());
    look.SingleLine = true;
    look.EndInView = field.IsFocused();
    // While typing, the end of a long text stops short of the padding by the caret and its gap,
    // so the caret never covers the last letter.
    const int caretWidth = pixels(UiRenderer::CARET_WIDTH);
    const int caretGap = pixels(UiRenderer::CARET_GAP);
    PixelRect textArea = inner;
    // With 100 pixels inside the padding, a caret of 2 and a gap of 2, the text gets 96. A text
    // ending there puts the caret at 98, just inside.
    if (field.IsFocused()) textArea.Width = std::max(0, inner.Width - caretWidth - caretGap);
    // This clip also holds for the caret below. It is narrowed from the element's own clip, never
    // widened beyond it.
    device.SetClip(Overlap(inner, clip));
    device.DrawText(look, textArea, turns.Apply(textArea), color);
    if (field.CaretShown()) {
        // Where typing goes on: after the text, or where the alignment starts an empty one.
        const int column = static_cast<int>(field.Alignment()) % 3;
        // The column 0, 1 or 2 puts the start at the left, middle or right: 0, 48 or 96 in an area
        // 96 wide. This relies on the order of the TextAnchor values, three to a row.
        const int start = textArea.X + textArea.Width * column / 2;
        // Measured with the same look and area as the text just drawn, so the caret follows its
        // letters. For an empty field the look holds the placeholder, whose end is therefore not
        // used.
        const PixelRect placed = device.PlaceText(look, textArea);
        const int end = empty ? start : placed.X + placed.Width + caretGap;
        const int x = std::clamp(end, inner.X, inner.X + inner.Width - caretWidth);
        // A little taller than the font and centred in the box: 30 pixels give a caret of 33.
        const int tall = static_cast<int>(std::lround(static_cast<float>(look.PixelSize) * 1.1f));
        const PixelRect caret{x, area.Y + (area.Height - tall) / 2, caretWidth, tall};
        device.DrawPicture(White(), {0, 0, 1, 1}, turns.Apply(caret), field.TextColor());
    }
    // The element's clip comes back before the focus mark, which lies on the outer edges where the
    // padding's clip would cut it.
    device.SetClip(clip);
    if (!field.IsFocused()) return;
    // Along the frame's straight edges, clear of its round corners.
    const int edge = pixels(UiRenderer::FOCUS_MARK_WIDTH);
    // A third of the height at most, so the side bars keep at least the middle third: a box 30
    // high has corners of 10 or less.
    const int corner = std::min(pixels(UiRenderer::FOCUS_MARK_CORNER), area.Height / 3);
    for (const PixelRect& bar :
         {PixelRect{area.X + corner, area.Y, area.Width - 2 * corner, edge},
          PixelRect{area.X + corner, area.Y + area.Height - edge, area.Width - 2 * corner, edge},
          PixelRect{area.X, area.Y + corner, edge, area.Height - 2 * corner},
          PixelRect{area.X + area.Width - edge, area.Y + corner, edge, area.Height - 2 * corner}})
        device.DrawPicture(White(), {0, 0, 1, 1}, turns.Apply(bar), field.FocusColor());
}

}  // namespace

void UiRenderer::Draw(RenderDevice& device) {
    // Rows are flipped against this height, so boxes, clips and turns must all be converted with
    // the same one.
    const int height = device.Size().y;

    for (GameObject* element : UiRaycaster::DrawOrder()) {
        const PixelRect area = ToTarget(ScreenRectOf(*element), height);
        const PixelRect clip = ToTarget(ScreenClipOf(*element), height);
        device.SetClip(clip);
        const Turns turns(*element, height);
        const Button* button = element->GetComponent<Button>();
        const bool fills = element->GetComponent<ScreenFill>() != nullptr;
        // One element may carry several drawable components; each is drawn in turn with the same
        // area, clip and turns. Components of other types draw nothing.
        for (const auto& component : element->Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (!image->Enabled()) continue;
                // An enabled button with a sprite for its state replaces the sprite of each image
                // on the element; otherwise the image keeps its own.
                std::shared_ptr<Sprite> sprite = image->GetSprite();
                if (button && button->Enabled() && button->StateSprite())
                    sprite = button->StateSprite();
                const Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
                // This is the whole of the white pixel, used when there is no sprite or the sprite
                // has no texture.
                Rect from{0, 0, 1, 1};
                if (texture)
                    from = sprite->GetRect();
                else
                    texture = &White();
                PixelRect to = area;
                // Covering comes before the fill, so the proportions are taken from the whole area
                // and not from the part the fill leaves. The white pixel has nothing to crop.
                if (fills && texture != &White()) Cover(from, to);
                ApplyFill(image->GetFillMethod(), image->FillAmount(), from, to);
                device.DrawPicture(*texture, from, turns.Apply(to), image->GetColor());
            } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
                if (!raw->Enabled()) continue;
                const Texture* texture = raw->GetTexture().get();
                if (!texture) texture = &White();
                Rect from{0, 0, static_cast<float>(texture->Width()),
                          static_cast<float>(texture->Height())};
                PixelRect to = area;
                // Filling the screen wins over keeping the proportions. The check for a texture of
                // its own keeps the white pixel from being fitted as a square, so a plain colour
                // still covers the whole area.
                if (fills)
                    Cover(from, to);
                else if (raw->PreserveAspect() && raw->GetTexture())
                    to = Fit(area, from.Width, from.Height);
                device.DrawPicture(*texture, from, turns.Apply(to), raw->GetColor());
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                if (!text->Enabled()) continue;
                device.DrawText(
                    LookOf(text->GetText(), text->FontSize(), text->Style(), text->Alignment()),
                    area, turns.Apply(area), text->GetColor());
            } else if (const auto* field = dynamic_cast<const InputField*>(component.get())) {
                if (!field->Enabled()) continue;
                DrawField(device, *field, area, clip, turns);
            }
        }
    }
    // Without this the last element's clip would stay on the device for whatever is drawn next.
    device.SetClip(std::nullopt);
}

std::shared_ptr<Texture> UiRenderer::Draw() {
    const DeviceInfo& device = Device();
    auto picture = std::make_shared<Texture>("Screen", std::max(1, device.ScreenWidth),
                                             std::max(1, device.ScreenHeight));
    std::vector<uint8_t>& pixels = picture->Pixels();
    // Sets the fourth byte of each pixel, its alpha, so the picture is opaque even where no
    // element draws.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    DrawOver(*picture);
    return picture;
}

// Draws over what the picture already holds; when no device can be made for it, the picture stays
// as it was.
void UiRenderer::DrawOver(Texture& picture) {
    std::unique_ptr<RenderDevice> device = RenderDevice::ForPicture(picture);
    if (!device) return;
    Draw(*device);
    // Draw leaves the frame open so that a caller can draw more into it, which makes finishing it
    // the job of whoever made the device.
    device->FinishFrame();
}

bool UiRenderer::DrawToPng(const std::filesystem::path& file) {
    const std::vector<uint8_t> png = Draw()->EncodeToPNG();
    // Checked before the file is opened, since opening truncates it: a failed encoding leaves an
    // earlier screenshot in place.
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing writes out what is still buffered, so the check after it catches a late write error
    // as well as a failed open.
    out.close();
    if (!out) {
        Debug::LogError("[UiRenderer] Cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

// Measures where the ink of an element's text falls, as a screen box with its origin at the
// bottom-left. Without a text, or without a device, the box has no size and sits at the frame's
// corner. Turns are not applied.
UiBox UiRenderer::TextBoxOf(const GameObject& element) {
    const UiBox frame = ScreenRectOf(element);
    const Text* text = element.GetComponent<Text>();
    if (!text || text->GetText().empty()) return {frame.X, frame.Y, 0, 0};
    const int height = std::max(1, Device().ScreenHeight);
    // One pixel is enough, as the device only measures here; the screen height for the flip comes
    // from the device info instead.
    Texture scratch("TextMeasure", 1, 1);
    std::unique_ptr<RenderDevice> device = RenderDevice::ForPicture(scratch);
    if (!device) return {frame.X, frame.Y, 0, 0};
    const PixelRect placed =
        device->TextInk(LookOf(text->GetText(), text->FontSize(), text->Style(), text->Alignment()),
                        ToTarget(frame, height));
    // Flips back to rows from the bottom: on a screen 100 high, ink at row 70 and 20 high has its
    // lower edge at 10.
    return {static_cast<float>(placed.X), static_cast<float>(height - placed.Y - placed.Height),
            static_cast<float>(placed.Width), static_cast<float>(placed.Height)};
}

}  // namespace engine
