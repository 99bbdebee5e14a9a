// How the phone's screen sits in the desktop window: the window's size for a screen, where
// the screen's picture goes when the window has another shape, and which screen pixel (origin
// bottom-left, as the game counts) lies under a window pixel (origin top-left).
#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace shell {

struct PixelSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A rectangle of the window in window pixels, origin top-left.
struct WindowRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The tallest window the fitted scale gives, so the phone fits a laptop's desktop.
constexpr int MAX_WINDOW_HEIGHT = 900;

// The screen as a portrait phone holds it: the longer side is the height; sides below 1
// become 1.
PixelSize PortraitScreen(int width, int height);
// The scale that fits the screen into a window at most MAX_WINDOW_HEIGHT tall and inside the
// desktop's usable area (a side of 0: unknown), never above 1.
float FitScale(PixelSize screen, PixelSize desktop);
// The window for the screen at that scale; each side at least 1.
PixelSize WindowSize(PixelSize screen, float scale);
// Where the screen's picture goes in an area of that size: as large as fits, its shape kept,
// centred (bars left and right or above and below).
WindowRect Letterbox(PixelSize screen, PixelSize area);

class ScreenMapping {
public:
    ScreenMapping(PixelSize screen, PixelSize window);

    // The window has a new size (in the pixels mouse positions are given in).
    void Resize(PixelSize window);
    PixelSize Screen() const { return screen; }
    WindowRect Picture() const { return picture; }
    glm::vec2 ScreenCentre() const;

    // The screen point under the centre of a window pixel; nothing when it is outside the
    // picture (on a bar or off the window).
    std::optional<glm::vec2> ToScreen(int x, int y) const;
    // The same, but a pixel outside the picture gives the nearest point of the screen's edge:
    // a finger dragged off the phone keeps touching its edge.
    glm::vec2 ToScreenClamped(int x, int y) const;
    // The nearest point of the screen.
    glm::vec2 Clamp(glm::vec2 point) const;

private:
    glm::vec2 Unclamped(int x, int y) const;

    PixelSize screen;
    WindowRect picture;
};

}  // namespace shell
