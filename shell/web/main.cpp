// ravok-web: the game in the phone's browser. The page (index.html with pre.js) has mounted
// the persistent data folder from the browser's storage and put the event server's address
// and the game's account into the environment before this runs.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "engine/math/Random.h"
#include "game/device/ChangeQuality.h"
#include "shell/web/BrowserDevice.h"
#include "shell/web/WebFrontEnd.h"

namespace {

std::unique_ptr<shell::WebFrontEnd> frontEnd;

void Frame() { frontEnd->Frame(); }

}  // namespace

// The picture set the game will choose for this phone's screen, which the page fetches before
// the game starts (pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ravok_sprite_set() {
    static std::string set;
    const engine::DeviceInfo device = shell::BrowserDevice();
    set = game::ChangeQuality::PrefixFor(device.ScreenWidth, device.Dpi);
    return set.c_str();
}

int main() {
    // The packaged files sit at the root of the browser's file system.
    setenv("RAVOK_RESOURCES", "/Resources", 1);
    setenv("RAVOK_STREAMING_ASSETS", "/StreamingAssets", 1);
    engine::Random::Seed(std::random_device{}());
    frontEnd = std::make_unique<shell::WebFrontEnd>();
    if (!frontEnd->Start()) {
        std::cerr << "ravok-web: " << frontEnd->Error() << '\n';
        EM_ASM(
            {
                if (Module.ravokFailed) Module.ravokFailed(UTF8ToString($0));
            },
            frontEnd->Error().c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
