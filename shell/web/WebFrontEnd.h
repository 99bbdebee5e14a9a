// The browser front end: the page's canvas through SDL (WebGL underneath), the phone's
// fingers and the mouse as the engine's touches, keys and typed text, the browser's network
// state, and one game frame per animation frame of the page. The game's picture is the
// software renderer's, shown through a streaming texture. Settings written during a frame
// reach the browser's persistent storage right after each write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw/UiRenderer.h"
#include "engine/render/Texture.h"
#include "shell/common/GameHost.h"
#include "shell/web/TestState.h"

namespace shell {

class WebFrontEnd {
public:
    // Longest frame the game is stepped by (a tab in the background, a slow first frame).
    static constexpr double MAX_FRAME_SECONDS = 0.1;
    // The persistent data folder, kept in the browser's IndexedDB.
    static constexpr const char* DATA_FOLDER = "/data";

    WebFrontEnd();
    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    // Opens the canvas and starts the game; false with Error() saying why.
    bool Start();
    const std::string& Error() const { return error; }

    // One animation frame of the page: input, a game step, the picture shown.
    void Frame();

    // The test state as JSON, or "{}" when the page did not ask for it.
    std::string TestJson();

private:
    struct Sdl;

    void TakeEvents();
    void Render();
    void Show();

    std::unique_ptr<Sdl> sdl;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<engine::Texture> picture;
    engine::UiRenderer ui;
    std::unique_ptr<TestState> test;
    std::string error;
    double lastMs = 0;
    bool online = true;
};

}  // namespace shell
