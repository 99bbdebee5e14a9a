#include "shell/web/WebFrontEnd.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/Network.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "game/server/ServerConfig.h"
#include "shell/common/ServerSetup.h"
#include "shell/web/BrowserDevice.h"
#include "shell/web/BrowserLocation.h"
#include "shell/web/BrowserPictures.h"
#include "shell/web/BrowserUrlOpener.h"

namespace {

// clang-format off
EM_JS(int, ravok_is_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, ravok_sync_storage, (), { Module.ravokSyncStorage(); });
EM_JS(void, ravok_first_frame, (), { if (Module.ravokFirstFrame) Module.ravokFirstFrame(); });
EM_JS(void, ravok_offer_test_state, (), {
    Module.ravokTestState = () => JSON.parse(UTF8ToString(Module._ravok_test_state()));
});
// clang-format on

shell::WebFrontEnd* running = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* ravok_test_state() {
    static std::string text;
    text = running ? running->TestJson() : "{}";
    return text.c_str();
}

namespace shell {

struct WebFrontEnd::Sdl {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Screen = nullptr;
    ~Sdl() {
        if (Screen) SDL_DestroyTexture(Screen);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        SDL_Quit();
    }
};

WebFrontEnd::WebFrontEnd() = default;

WebFrontEnd::~WebFrontEnd() {
    if (running == this) running = nullptr;
    test.reset();
    if (host) host->QuitGame();
    host.reset();
    sdl.reset();
}

bool WebFrontEnd::Start() {
    // Fingers stay fingers: no mouse events made from them, and no touches made from the mouse
    // (the front end makes its own finger from a mouse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdl = std::make_unique<Sdl>();

    engine::DeviceInfo device = BrowserDevice();
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    sdl->Window =
        SDL_CreateWindow("Ravok", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(1, static_cast<int>(cssWidth)),
                         std::max(1, static_cast<int>(cssHeight)), SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl->Window) {
        error = std::string("cannot open the canvas: ") + SDL_GetError();
        return false;
    }
    sdl->Renderer = SDL_CreateRenderer(sdl->Window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl->Renderer) {
        error = std::string("cannot draw into the canvas: ") + SDL_GetError();
        return false;
    }
    sdl->Screen =
        SDL_CreateTexture(sdl->Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                          device.ScreenWidth, device.ScreenHeight);
    if (!sdl->Screen) {
        error = std::string("cannot hold the screen: ") + SDL_GetError();
        return false;
    }
    picture = std::make_unique<engine::Texture>("Screen", device.ScreenWidth, device.ScreenHeight);

    std::string configError;
    std::optional<game::ServerConfig> server = LoadConfiguredServer(std::nullopt, configError);
    if (!configError.empty()) engine::Debug::LogError("[Web] event server: " + configError);

    HostSetup setup;
    setup.DataDir = std::filesystem::path(DATA_FOLDER);
    setup.Device = device;
    host = std::make_unique<GameHost>(setup);
    if (!host->Error().empty()) {
        error = host->Error();
        return false;
    }
    engine::Services::Set(
        std::unique_ptr<engine::LocationService>(std::make_unique<BrowserLocation>()));
    engine::Services::Set(std::unique_ptr<engine::UrlOpener>(std::make_unique<BrowserUrlOpener>()));
    engine::Services::Set(
        std::unique_ptr<engine::GallerySaver>(std::make_unique<BrowserGallery>()));
    engine::Services::Set(
        std::unique_ptr<engine::ShareSheet>(std::make_unique<BrowserShareSheet>()));
    if (server) game::ServerConfig::Install(std::move(*server));

    online = ravok_is_online() != 0;
    engine::Engine& game = host->StartGame();
    // Every write of the store is on the browser's persistent storage right after it (the
    // copy is asynchronous; the page coalesces writes that come while one is under way).
    engine::Settings().OnWrite([](const engine::SettingsWrite&) { ravok_sync_storage(); });
    game.SetRenderer([this] { Render(); });
    if (TestState::Wanted()) {
        test = std::make_unique<TestState>();
        running = this;
        ravok_offer_test_state();
    }
    SDL_StartTextInput();
    lastMs = emscripten_get_now();
    return true;
}

void WebFrontEnd::Frame() {
    engine::Engine* game = host ? host->Engine() : nullptr;
    if (!game) return;
    const double now = emscripten_get_now();
    const double dt = std::min((now - lastMs) / 1000.0, MAX_FRAME_SECONDS);
    lastMs = now;

    TakeEvents();
    const bool reachable = ravok_is_online() != 0;
    if (reachable != online) {
        online = reachable;
        engine::NetworkService().SetReachable(reachable);
    }
    game->Step(dt > 0 ? dt : 1.0 / 60);
    if (test) test->AfterFrame(*game);
    Show();
    static bool first = true;
    if (first) {
        first = false;
        ravok_first_frame();
    }
}

std::string WebFrontEnd::TestJson() {
    engine::Engine* game = host ? host->Engine() : nullptr;
    return test && game ? test->Json(*game) : "{}";
}

void WebFrontEnd::TakeEvents() {
    engine::Input& input = host->Engine()->GetInput();
    const glm::vec2 size(static_cast<float>(picture->Width()),
                         static_cast<float>(picture->Height()));
    // SDL gives fingers in 0..1 of the canvas from its top-left; the engine counts pixels up
    // from the bottom-left.
    auto at = [&size](float x, float y) { return glm::vec2(x * size.x, (1.0f - y) * size.y); };
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(sdl->Window, &windowWidth, &windowHeight);
    auto mouse = [&](int x, int y) {
        return at(static_cast<float>(x) / static_cast<float>(std::max(1, windowWidth)),
                  static_cast<float>(y) / static_cast<float>(std::max(1, windowHeight)));
    };
    // The mouse is one more finger, numbered past any real one.
    constexpr int MOUSE_FINGER = 100;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_FINGERDOWN:
                input.FeedTouchDown(static_cast<int>(event.tfinger.fingerId),
                                    at(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.FeedTouchMove(static_cast<int>(event.tfinger.fingerId),
                                    at(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.FeedTouchUp(static_cast<int>(event.tfinger.fingerId),
                                  at(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    input.FeedTouchDown(MOUSE_FINGER, mouse(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID &&
                    (event.motion.state & SDL_BUTTON_LMASK))
                    input.FeedTouchMove(MOUSE_FINGER, mouse(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    input.FeedTouchUp(MOUSE_FINGER, mouse(event.button.x, event.button.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                std::optional<engine::KeyCode> key;
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        key = engine::KeyCode::ESCAPE;
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        key = engine::KeyCode::RETURN;
                        break;
                    case SDLK_BACKSPACE:
                        key = engine::KeyCode::BACKSPACE;
                        break;
                    default:
                        break;
                }
                if (!key) break;
                if (event.type == SDL_KEYDOWN)
                    input.FeedKeyDown(*key);
                else
                    input.FeedKeyUp(*key);
                break;
            }
            case SDL_TEXTINPUT:
                input.FeedText(event.text.text);
                break;
            default:
                break;
        }
    }
}

void WebFrontEnd::Render() {
    std::vector<uint8_t>& pixels = picture->Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
        pixels[i + 3] = 255;
    }
    engine::WorldRenderer::DrawScreen(*picture);
    ui.DrawOver(*picture);
}

void WebFrontEnd::Show() {
    SDL_UpdateTexture(sdl->Screen, nullptr, picture->Pixels().data(), picture->Width() * 4);
    SDL_SetRenderDrawColor(sdl->Renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl->Renderer);
    SDL_RenderCopy(sdl->Renderer, sdl->Screen, nullptr, nullptr);
    SDL_RenderPresent(sdl->Renderer);
}

}  // namespace shell
