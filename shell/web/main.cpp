// ravok-web: the game in the phone's browser. The page (index.html with pre.js) has downloaded
// the game's packages and the phone's picture set, mounted the persistent data folder from the
// browser's storage and put the event server's address and the game's account into the
// environment before this runs.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include "engine/math/Random.h"
#include "shell/web/WebFrontEnd.h"

namespace {

std::unique_ptr<shell::WebFrontEnd> frontEnd;

void Frame() { frontEnd->Frame(); }

}  // namespace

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
