// What the browser tests read of the running game, through the probe the headless player
// reads it with (shell/common/GameProbe.h): state, screen, scene, transition, pop-ups shown,
// settings written, controls, text fields, villains, the arena, captured characters, the
// pictures held, the web requests finished (method, address, status and error, never a
// header); and the screen's size, the phone's attitude and the page's camera, keyboard and
// overlay. Only made when the page asks for it (the "teste" flag in the page's address); the
// page then reads it as JSON through Module.ravokTestState(). Nothing in the game reads it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "shell/common/GameProbe.h"
#include "shell/desktop/ScreenMapping.h"

namespace shell {

class TestState {
public:
    // Starts hearing the pop-ups that appear, the settings store's writes and the web
    // requests that finish; the store and the web transport must be open.
    TestState();
    ~TestState();
    TestState(const TestState&) = delete;
    TestState& operator=(const TestState&) = delete;

    // What the page's own services show: where the screen's picture lies in the page (CSS
    // pixels from the top-left), the camera's state, the "vire o celular" overlay, the phone's
    // keyboard.
    struct Platform {
        WindowRect Picture;
        std::string Camera;
        bool TurnOverlay = false;
        bool Keyboard = false;
    };
    // Everything above as one JSON text, with the gyroscope's attitude.
    std::string Json(engine::Engine& game, const Platform& platform) const;

    // The page asked for the test state.
    static bool Wanted();

private:
    // Requests kept, the latest.
    static constexpr std::size_t REQUESTS_KEPT = 200;

    std::vector<MessageRecord> messages;
    WrittenSettings settings;
    int messageWatch = 0;
    std::vector<nlohmann::json> requests;
    int requestWatch = 0;
};

}  // namespace shell
