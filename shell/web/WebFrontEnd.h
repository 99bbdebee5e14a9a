// The browser front end: the page's canvas through SDL's WebGL renderer, drawn by the game's
// one drawing path (ScreenRenderer over a RenderDevice) into a screen texture shown letterboxed
// in the canvas; the phone's fingers and the mouse as the engine's touches; the phone's
// keyboard, back key, motion sensors, camera and screen orientation through their browser
// services (the camera's video lies under the canvas, seen through the AR views' clear
// backdrop); the browser's network state; one game step per animation frame while something
// moves. A still screen is neither drawn nor stepped more than IDLE_STEP_MILLISECONDS apart, so
// an idle menu costs the phone next to nothing. A write of the settings store holds the game
// until the browser's persistent storage has committed it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw/ScreenRenderer.h"
#include "engine/render/RenderDevice.h"
#include "shell/common/GameHost.h"
#include "shell/desktop/DesktopKeys.h"
#include "shell/desktop/ScreenMapping.h"
#include "shell/web/BrowserBackKey.h"
#include "shell/web/BrowserCamera.h"
#include "shell/web/BrowserKeyboard.h"
#include "shell/web/BrowserMotion.h"
#include "shell/web/BrowserOrientation.h"
#include "shell/web/CaveTargetControl.h"
#include "shell/web/TestState.h"

namespace shell {

class WebFrontEnd {
public:
    // Longest frame the game is stepped by (a tab in the background, a slow first frame).
    static constexpr double MAX_FRAME_SECONDS = 0.1;
    // While nothing on the screen moves and no input comes, the game is stepped this often so
    // that its timers, requests and location fixes go on.
    static constexpr double IDLE_STEP_MILLISECONDS = 100;
    // A screen still this long lets the browser's animation frames go: the page's loop then
    // runs on a timer this many milliseconds apart until a touch, a key or a resize wakes it
    // (each animation frame costs the browser its frame work, even with nothing drawn).
    static constexpr double QUIET_AFTER_MILLISECONDS = 500;
    static constexpr int QUIET_TICK_MILLISECONDS = 50;
    // The persistent data folder, kept in the browser's IndexedDB.
    static constexpr const char* DATA_FOLDER = "/data";

    WebFrontEnd();
    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // Opens the canvas and starts the game; false with Error() saying why.
    bool Start();
    const std::string& Error() const { return error; }

    // One animation frame of the page: input, a game step when one is due, the picture shown.
    void Frame();
    // The text field of the game a finger at that point of the page (CSS pixels) lands on, or
    // nullptr: the page then brings up the phone's keyboard inside the tap's gesture.
    const engine::InputField* FieldAt(int x, int y) const;

    // Back to the browser's animation frames after a quiet spell: the page heard a touch, a
    // key or a resize.
    void Wake();

    // The test state as JSON, or "{}" when the page did not ask for it; while a write is being
    // kept, the state as it was last read.
    std::string TestJson();

private:
    struct Sdl;

    // Takes SDL's events into the game; true when any came.
    bool TakeEvents();
    // Follows the page's size: the canvas fills the browser's window, in pixels of the
    // screen's density.
    void FitCanvas();
    // CSS pixels of the page to one of the canvas's.
    float CssPerPixel() const;
    // Where the screen's picture lies in the page, in CSS pixels from its top-left.
    WindowRect PagePicture() const;
    void Render();
    // Shows the latest drawing in the canvas; false when the canvas shows it already.
    bool Show();
    // Counts a camera frame the cave's tracker took since the last frame, for the benchmark.
    void CountTracking();

    std::unique_ptr<Sdl> sdl;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<engine::RenderDevice> device;
    engine::ScreenRenderer screen;
    std::unique_ptr<ScreenMapping> mapping;
    KeyFeed keys;
    BrowserKeyboard keyboard;
    BrowserBackKey backKey;
    BrowserMotion motion;
    BrowserCamera camera;
    BrowserOrientation orientation;
    std::unique_ptr<CaveTargetControl> caveTargets;  // the test page's only
    std::unique_ptr<TestState> test;
    std::string shownTestJson;  // the test state as last read while nothing was held
    std::string error;
    double lastStepMs = 0;
    bool drawn = false;    // the screen texture holds a drawing
    uint64_t drawnAt = 0;  // the redraw marks it was drawn at
    bool changed = false;  // the canvas does not show the latest drawing yet
    bool online = true;
    int pictureCopies = 0;       // the subscription that keeps each picture copy in storage
    bool tookLastFrame = false;  // SDL's events came in the last frame
    bool moved = false;          // something on the screen changed in the last step
    bool firstFrame = true;
    double stillSinceMs = 0;     // when the screen last moved or input came
    bool quiet = false;          // the page's loop runs on a timer, not on animation frames
    uint64_t framesTracked = 0;  // by the AR kit's tracker, as last counted
};

}  // namespace shell
