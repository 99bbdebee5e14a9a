/*
 * Compares laid-out rectangles in screen pixels and finds the room inside a picture's frame. A
 * box's X and Y are its left and bottom edges. InsideFrameOf joins an element's screen rectangle
 * with the pixels of its sprite's texture, which FrameTexel judges one at a time.
 */
#include "support/LayoutChecks.h"

#include <algorithm>

#include "engine/draw/UiRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace engine {

void PrintTo(const UiBox& box, std::ostream* out) {
    *out << "[x " << box.X << ", y " << box.Y << ", " << box.Width << " x " << box.Height << "]";
}

}  // namespace engine

namespace testing_support {

namespace {

// A texel of the gold frame or of the room around it: see-through, or gold to orange (the
// panels' bodies are dark).
bool FrameTexel(const engine::Texture& picture, int x, int y) {
    // Four bytes a texel with alpha last. The caller keeps x and y inside the picture. An opaque
    // texel with red 40 is body and ends a scan.
    const uint8_t* p = &picture.Pixels()[(static_cast<size_t>(y) * picture.Width() + x) * 4];
    return p[3] < 200 || p[0] > 150;
}

}  // namespace

bool Inside(const engine::UiBox& inner, const engine::UiBox& outer) {
    return inner.X >= outer.X && inner.Y >= outer.Y &&
           inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

bool Overlap(const engine::UiBox& a, const engine::UiBox& b) {
    const engine::UiBox shared = a.Intersect(b);
    return shared.Width > 0 && shared.Height > 0;
}

// The centre stays put: a 10 x 10 box at 5, 5 grown by 2 becomes 14 x 14 at 3, 3.
engine::UiBox Grow(const engine::UiBox& box, float by) {
    return {box.X - by, box.Y - by, box.Width + 2 * by, box.Height + 2 * by};
}

engine::UiBox LinesOf(const engine::GameObject& label) {
    return engine::UiRenderer::TextBoxOf(label);
}

engine::UiBox InsideFrameOf(const engine::GameObject& framed) {
    const engine::UiBox rect = engine::ScreenRectOf(framed);
    const auto* image = framed.GetComponent<engine::Image>();
    const engine::Texture* picture =
        image && image->GetSprite() ? image->GetSprite()->GetTexture().get() : nullptr;
    if (!picture || picture->Width() < 3 || picture->Height() < 3) return rect;
    const int w = picture->Width(), h = picture->Height();
    // Each scan stops at half the picture, so opposite borders together never exceed its size and
    // the result cannot turn negative.
    int left = 0, right = 0, top = 0, bottom = 0;
    while (left < w / 2 && FrameTexel(*picture, left, h / 2)) ++left;
    while (right < w / 2 && FrameTexel(*picture, w - 1 - right, h / 2)) ++right;
    while (top < h / 2 && FrameTexel(*picture, w / 2, top)) ++top;
    while (bottom < h / 2 && FrameTexel(*picture, w / 2, h - 1 - bottom)) ++bottom;
    // Screen pixels per texel: a picture 200 wide shown 400 wide gives 2, so a 10-texel border
    // takes 20 pixels.
    const float sx = rect.Width / static_cast<float>(w), sy = rect.Height / static_cast<float>(h);
    // Rows of the picture run from the top; the screen's from the bottom.
    return {rect.X + left * sx, rect.Y + bottom * sy, rect.Width - (left + right) * sx,
            rect.Height - (top + bottom) * sy};
}

}  // namespace testing_support
