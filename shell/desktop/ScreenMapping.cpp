/*
 * Sizes the window for the phone's screen and converts window pixels to screen points. Letterbox
 * places the picture, and ScreenMapping keeps that rectangle until Resize replaces it, so Resize
 * has to follow a change of the window's size or points are read against the old picture. ToScreen
 * and ToScreenClamped share one conversion and differ only outside the picture.
 */
#include "shell/desktop/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace shell {

PixelSize PortraitScreen(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    return {std::min(width, height), std::max(width, height)};
}

float FitScale(PixelSize screen, PixelSize desktop) {
    // A 1080 by 2400 screen starts at 900 / 2400 = 0.375; a desktop 800 high lowers that to 0.333,
    // giving a 360 by 800 window.
    float scale = std::min(1.0f, static_cast<float>(MAX_WINDOW_HEIGHT) / screen.Height);
    if (desktop.Width > 0)
        scale = std::min(scale, static_cast<float>(desktop.Width) / screen.Width);
    if (desktop.Height > 0)
        scale = std::min(scale, static_cast<float>(desktop.Height) / screen.Height);
    return scale;
}

PixelSize WindowSize(PixelSize screen, float scale) {
    auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    };
    return {side(screen.Width), side(screen.Height)};
}

WindowRect Letterbox(PixelSize screen, PixelSize area) {
    // The smaller ratio keeps both sides inside: 400 by 800 in a 600 by 800 area gets scale 1 and
    // bars 100 wide.
    const float scale = std::min(static_cast<float>(area.Width) / screen.Width,
                                 static_cast<float>(area.Height) / screen.Height);
    const float width = screen.Width * scale;
    const float height = screen.Height * scale;
    return {(area.Width - width) / 2, (area.Height - height) / 2, width, height};
}

ScreenMapping::ScreenMapping(PixelSize screen, PixelSize window)
    : screen(screen), picture(Letterbox(screen, window)) {}

void ScreenMapping::Resize(PixelSize window) { picture = Letterbox(screen, window); }

glm::vec2 ScreenMapping::ScreenCentre() const {
    return {screen.Width / 2.0f, screen.Height / 2.0f};
}

glm::vec2 ScreenMapping::Unclamped(int x, int y) const {
    // A window of no size (minimised) has no picture to point into.
    if (picture.Width <= 0 || picture.Height <= 0) return ScreenCentre();
    const float across = (x + 0.5f - picture.X) / picture.Width;
    const float down = (y + 0.5f - picture.Y) / picture.Height;
    // Height is subtracted from because y turns over: in that example pixel (100, 0) gives (0.5,
    // 799.5).
    return {across * screen.Width, screen.Height - down * screen.Height};
}

std::optional<glm::vec2> ScreenMapping::ToScreen(int x, int y) const {
    const float px = x + 0.5f;
    const float py = y + 0.5f;
    // The right and bottom edges are excluded, so a picture of no size contains no pixel.
    if (px < picture.X || px >= picture.X + picture.Width || py < picture.Y ||
        py >= picture.Y + picture.Height)
        return std::nullopt;
    return Unclamped(x, y);
}

glm::vec2 ScreenMapping::ToScreenClamped(int x, int y) const { return Clamp(Unclamped(x, y)); }

glm::vec2 ScreenMapping::Clamp(glm::vec2 point) const {
    return glm::clamp(
        point, glm::vec2(0.0f),
        glm::vec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height)));
}

}  // namespace shell
