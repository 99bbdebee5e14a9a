// The desktop window of the game: an SDL2 window shaped like the phone's screen (turning with
// it). Each frame it turns the mouse and keys into the phone's fingers and keys, the simulated
// player's walk and the network switch, steps the game on the real clock and, when something
// on the screen changed, draws it through the accelerated renderer. A still screen is not
// drawn: the window waits for input. A camera feed hands its frames to the AR views before
// each step. SDL stays inside this file pair.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/CameraFeed.h"
#include "shell/desktop/ScreenMapping.h"

namespace shell {

struct WindowSetup {
    PixelSize Screen;            // the phone's screen in portrait
    std::optional<float> Scale;  // window pixels per screen pixel; fitted to the desktop
    std::filesystem::path ScreenshotFolder;
    engine::CameraFeed* Camera = nullptr;  // the back camera's frames, when not simulated
};

class DesktopWindow {
public:
    // Longest frame the game is stepped by; a stall (a dragged window, a debugger) does not
    // become one huge step.
    static constexpr double MAX_FRAME_SECONDS = 0.1;
    // Frames are paced to at most this many a second when the display gives no vertical sync.
    static constexpr int FRAMES_PER_SECOND = 60;
    // While nothing on the screen moves, the game is stepped this often (at once on input), so
    // that its timers and the simulated walk go on.
    static constexpr int IDLE_STEP_MILLISECONDS = 100;

    // SDL's video must be initialised.
    explicit DesktopWindow(WindowSetup setup);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window; false with Error() saying why.
    bool Open();
    const std::string& Error() const { return error; }

    // Runs the game until the window is closed, or for that many frames. The game's engine
    // has to be started and the simulated location service installed.
    void Run(engine::Engine& game, std::optional<int64_t> frames);

private:
    struct Sdl;
    struct Session;

    // Window pixels per screen pixel: the set scale, or the one that fits the desktop.
    float WindowScale(PixelSize screen) const;

    WindowSetup setup;
    std::string error;
    std::unique_ptr<Sdl> sdl;
};

}  // namespace shell
