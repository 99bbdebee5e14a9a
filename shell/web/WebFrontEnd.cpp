#include "shell/web/WebFrontEnd.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/ImageTargetTracking.h"
#include "engine/platform/TargetDetection.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRaycaster.h"
#include "game/geo/DestinationController.h"
#include "game/server/ServerConfig.h"
#include "shell/common/ServerSetup.h"
#include "shell/desktop/SdlScreen.h"
#include "shell/web/BrowserDetection.h"
#include "shell/web/BrowserDevice.h"
#include "shell/web/BrowserFacebook.h"
#include "shell/web/BrowserLocation.h"
#include "shell/web/BrowserPictures.h"
#include "shell/web/BrowserUrlOpener.h"

namespace {

// clang-format off
EM_JS(int, ravok_is_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, ravok_storage_wrote, (), { Module.ravokStorage.Wrote(); });
EM_JS(int, ravok_storage_kept, (), { return Module.ravokStorage.Kept() ? 1 : 0; });
EM_JS(void, ravok_first_frame, (), { if (Module.ravokFirstFrame) Module.ravokFirstFrame(); });
// What wakes a quiet page's loop: the player's hands and the window's size.
EM_JS(void, ravok_listen_wake, (), {
    const wake = () => Module._ravok_wake();
    for (const type of ['touchstart', 'mousedown', 'keydown', 'wheel', 'resize'])
        window.addEventListener(type, wake, { capture: true, passive: true });
});
// Counts for the benchmark and the tests: game steps, the milliseconds they took (drawing
// included), and pictures shown in the canvas (a step's, or one held back until the store had
// kept a write).
EM_JS(void, ravok_count, (int shown, double stepMs), {
    Module.ravokSteps = (Module.ravokSteps || 0) + 1;
    Module.ravokStepMs = (Module.ravokStepMs || 0) + stepMs;
    if (shown) Module.ravokShown = (Module.ravokShown || 0) + 1;
});
EM_JS(void, ravok_count_shown, (), { Module.ravokShown = (Module.ravokShown || 0) + 1; });
// Counts for the benchmark: camera frames the cave's tracker took and the milliseconds it
// spent on them.
EM_JS(void, ravok_count_tracking, (double trackMs), {
    Module.ravokTracked = (Module.ravokTracked || 0) + 1;
    Module.ravokTrackMs = (Module.ravokTrackMs || 0) + trackMs;
});
EM_JS(void, ravok_offer_test_state, (), {
    Module.ravokTestState = () => JSON.parse(UTF8ToString(Module._ravok_test_state()));
});
// The operator's Facebook app (server.json), "" when none is named.
EM_JS(char*, ravok_facebook_app_id, (), {
    const app = (Module.ravokServer || {}).facebook_app_id;
    return allocateUTF8(typeof app === 'string' || typeof app === 'number' ? String(app) : '');
});
// The browser window's size in CSS pixels, which the canvas fills (index.html).
EM_JS(int, ravok_window_width, (), { return Math.max(1, window.innerWidth); });
EM_JS(int, ravok_window_height, (), { return Math.max(1, window.innerHeight); });
// clang-format on

// The canvas's own pixels: the window's at the density the screen is drawn at. The browser
// scales them up on a denser phone.
shell::PixelSize CanvasPixels() {
    const double density = shell::DrawnDensity();
    return {std::max(1, static_cast<int>(std::lround(ravok_window_width() * density))),
            std::max(1, static_cast<int>(std::lround(ravok_window_height() * density)))};
}

shell::WebFrontEnd* running = nullptr;

engine::InputField* FocusedField() {
    engine::UiEventSystem* events = engine::UiEventSystem::Current();
    return events ? events->FocusedField() : nullptr;
}

shell::PixelSize ScreenSize() {
    const engine::DeviceInfo& device = engine::Device();
    return {std::max(1, device.ScreenWidth), std::max(1, device.ScreenHeight)};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ravok_test_state() {
    static std::string text;
    text = running ? running->TestJson() : "{}";
    return text.c_str();
}

// 0 where no text field of the game lies; else 1 + the field's content type.
EMSCRIPTEN_KEEPALIVE int ravok_field_at(int x, int y) {
    const engine::InputField* field = running ? running->FieldAt(x, y) : nullptr;
    return field ? 1 + static_cast<int>(field->GetContentType()) : 0;
}

EMSCRIPTEN_KEEPALIVE void ravok_wake() {
    if (running) running->Wake();
}
}

namespace shell {

struct WebFrontEnd::Sdl : SdlScreen {
    // The page's SDL ends with the game.
    ~Sdl() {
        Destroy();
        SDL_Quit();
    }
};

WebFrontEnd::WebFrontEnd() = default;

WebFrontEnd::~WebFrontEnd() {
    if (running == this) running = nullptr;
    if (pictureCopies) game::DestinationController::PictureCached.Unsubscribe(pictureCopies);
    test.reset();
    if (host) host->QuitGame();
    host.reset();
    device.reset();
    sdl.reset();
}

bool WebFrontEnd::Start() {
    // Fingers stay fingers: no mouse events made from them, and no touches made from the mouse
    // (the front end makes its own finger from a mouse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdl = std::make_unique<Sdl>();
    // The canvas keeps the screen's alpha: the AR views leave their backdrop clear for the
    // camera's video under the canvas to show through.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    engine::DeviceInfo phone = BrowserDevice();
    const PixelSize canvas = CanvasPixels();
    sdl->Window = SDL_CreateWindow("Ravok", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   canvas.Width, canvas.Height, 0);
    if (!sdl->Window) {
        error = std::string("cannot open the canvas: ") + SDL_GetError();
        return false;
    }
    sdl->Renderer =
        SDL_CreateRenderer(sdl->Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl->Renderer) {
        error = std::string("cannot draw into the canvas: ") + SDL_GetError();
        return false;
    }
    const PixelSize screenSize{phone.ScreenWidth, phone.ScreenHeight};
    if (!sdl->HoldScreen(screenSize)) {
        error = std::string("cannot hold the screen: ") + SDL_GetError();
        return false;
    }
    device = std::make_unique<engine::RenderDevice>(sdl->Renderer);
    mapping = std::make_unique<ScreenMapping>(screenSize, sdl->WindowPixels());

    std::string configError;
    std::optional<game::ServerConfig> server = LoadConfiguredServer(std::nullopt, configError);
    if (!configError.empty()) engine::Debug::LogError("[Web] event server: " + configError);

    HostSetup setup;
    setup.DataDir = std::filesystem::path(DATA_FOLDER);
    setup.Device = phone;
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
    engine::Services::Set(
        std::unique_ptr<engine::TargetDetection>(std::make_unique<BrowserDetection>()));
    char* facebookApp = ravok_facebook_app_id();
    engine::Services::Set(
        std::unique_ptr<engine::FacebookLogin>(std::make_unique<BrowserFacebook>(facebookApp)));
    std::free(facebookApp);
    if (server) game::ServerConfig::Install(std::move(*server));

    online = ravok_is_online() != 0;
    engine::Engine& game = host->StartGame();
    // Every write of the store is copied to the browser's persistent storage (asynchronously;
    // the page coalesces writes that come while one is under way); Frame holds the game until
    // the copy is committed.
    engine::Settings().OnWrite([](const engine::SettingsWrite&) { ravok_storage_wrote(); });
    // So is every picture's copy, which a later start without network shows.
    pictureCopies = game::DestinationController::PictureCached.Subscribe(
        [](const std::string&) { ravok_storage_wrote(); });
    game.SetRenderer([this] { Render(); });
    running = this;
    if (TestState::Wanted()) {
        test = std::make_unique<TestState>();
        ravok_offer_test_state();
        caveTargets = std::make_unique<CaveTargetControl>();
    }
    SDL_StartTextInput();
    lastStepMs = emscripten_get_now();
    stillSinceMs = lastStepMs;
    ravok_listen_wake();
    return true;
}

void WebFrontEnd::Frame() {
    engine::Engine* game = host ? host->Engine() : nullptr;
    if (!game) return;
    // A write of the settings store is done once the browser's storage has committed it, as a
    // phone's is once its disk has it: until then the game is not stepped and the canvas keeps
    // the picture from before the write, so nothing the write led to (a "registered" pop-up,
    // the next screen) shows before it would survive the browser being killed.
    if (!ravok_storage_kept()) return;
    // A picture held back shows now, with no step of its own.
    if (changed && Show()) ravok_count_shown();
    const double now = emscripten_get_now();

    FitCanvas();
    // A finger that went down and up between two frames ends in the frame after the one it
    // began in: input steps the game twice.
    const bool took = TakeEvents();
    bool due = took || tookLastFrame;
    tookLastFrame = took;
    due = keyboard.Feed(engine::Input::Of(*game), keys) || due;
    due = backKey.Feed(keys) || due;
    due = motion.TakeMoved() || due;
    due = camera.BeforeStep() || due;
    const bool reachable = ravok_is_online() != 0;
    if (reachable != online) {
        online = reachable;
        engine::NetworkService().SetReachable(reachable);
        due = true;
    }
    // A still screen is stepped now and then only; a tap, a key, a reading, a change since the
    // last step or anything that moved in it (it will likely move on) steps it at once.
    const bool still =
        !due && !moved && drawn && engine::RedrawMarks() == drawnAt && !FocusedField();
    if (!still) {
        stillSinceMs = now;
        Wake();
    } else if (!quiet && now - stillSinceMs > QUIET_AFTER_MILLISECONDS) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, QUIET_TICK_MILLISECONDS);
        quiet = true;
    }
    if (still && now - lastStepMs < IDLE_STEP_MILLISECONDS) return;
    const double dt = std::clamp((now - lastStepMs) / 1000.0, 0.0, MAX_FRAME_SECONDS);
    lastStepMs = now;

    keys.FeedFrame(engine::Input::Of(*game));
    const uint64_t marksBefore = engine::RedrawMarks();
    game->Step(dt > 0 ? dt : 1.0 / 60);
    moved = engine::RedrawMarks() != marksBefore;
    keyboard.Follow(FocusedField());
    camera.Place(PagePicture());
    orientation.Follow(engine::Device().ScreenWidth > engine::Device().ScreenHeight);
    if (caveTargets) caveTargets->Follow();
    CountTracking();
    ravok_count(ravok_storage_kept() && Show() ? 1 : 0, emscripten_get_now() - now);
    if (firstFrame) {
        firstFrame = false;
        ravok_first_frame();
    }
}

void WebFrontEnd::CountTracking() {
    const engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    const uint64_t tracked = kit ? kit->Tracking().FramesTracked() : 0;
    if (tracked == framesTracked) return;
    framesTracked = tracked;
    if (tracked > 0) ravok_count_tracking(kit->Tracking().LastTrackMilliseconds());
}

void WebFrontEnd::Wake() {
    if (!quiet) return;
    quiet = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

std::string WebFrontEnd::TestJson() {
    engine::Engine* game = host ? host->Engine() : nullptr;
    if (!test || !game) return "{}";
    // While a write is being kept the page still shows what came before it.
    if (!ravok_storage_kept() && !shownTestJson.empty()) return shownTestJson;
    TestState::Platform platform;
    // The page's CSS pixels, where the test's finger lands.
    platform.Picture = PagePicture();
    platform.Camera = camera.StateName();
    platform.TurnOverlay = orientation.OverlayShown();
    platform.Keyboard = keyboard.Shown();
    shownTestJson = test->Json(*game, platform);
    return shownTestJson;
}

WindowRect WebFrontEnd::PagePicture() const {
    const WindowRect picture = mapping->Picture();
    const float css = CssPerPixel();
    return {picture.X * css, picture.Y * css, picture.Width * css, picture.Height * css};
}

float WebFrontEnd::CssPerPixel() const {
    return static_cast<float>(ravok_window_width()) /
           static_cast<float>(std::max(1, sdl->WindowPixels().Width));
}

const engine::InputField* WebFrontEnd::FieldAt(int x, int y) const {
    if (!mapping || !host || !host->Engine()) return nullptr;
    const float css = CssPerPixel();
    const std::optional<glm::vec2> at = mapping->ToScreen(static_cast<int>(std::lround(x / css)),
                                                          static_cast<int>(std::lround(y / css)));
    if (!at) return nullptr;
    for (engine::GameObject* object = engine::UiRaycaster::Raycast(*at); object;
         object = object->Parent())
        if (const engine::InputField* field = object->GetComponent<engine::InputField>())
            return field->IsInteractable() ? field : nullptr;
    return nullptr;
}

void WebFrontEnd::FitCanvas() {
    const PixelSize wanted = CanvasPixels();
    if (wanted == sdl->WindowPixels()) return;
    SDL_SetWindowSize(sdl->Window, wanted.Width, wanted.Height);
    mapping->Resize(sdl->WindowPixels());
    changed = true;
}

bool WebFrontEnd::TakeEvents() {
    engine::Input& input = engine::Input::Of(*host->Engine());
    const PixelSize window = sdl->WindowPixels();
    // SDL gives fingers in 0..1 of the canvas from its top-left; the mapping turns window
    // pixels into the screen's, counted up from the bottom-left, and keeps a finger dragged
    // onto a bar at the screen's edge.
    auto finger = [&](float x, float y) {
        return mapping->ToScreenClamped(static_cast<int>(x * static_cast<float>(window.Width)),
                                        static_cast<int>(y * static_cast<float>(window.Height)));
    };
    // The mouse is one more finger, numbered past any real one.
    constexpr int MOUSE_FINGER = 100;
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        switch (event.type) {
            case SDL_FINGERDOWN:
                input.FeedTouchDown(static_cast<int>(event.tfinger.fingerId),
                                    finger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.FeedTouchMove(static_cast<int>(event.tfinger.fingerId),
                                    finger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.FeedTouchUp(static_cast<int>(event.tfinger.fingerId),
                                  finger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    input.FeedTouchDown(MOUSE_FINGER,
                                        mapping->ToScreenClamped(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID &&
                    (event.motion.state & SDL_BUTTON_LMASK))
                    input.FeedTouchMove(MOUSE_FINGER,
                                        mapping->ToScreenClamped(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT)
                    input.FeedTouchUp(MOUSE_FINGER,
                                      mapping->ToScreenClamped(event.button.x, event.button.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A desktop browser's keys while the canvas has them (the phone's keyboard
                // types through BrowserKeyboard).
                std::optional<engine::KeyCode> key;
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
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
                if (!key || (event.type == SDL_KEYDOWN && event.key.repeat &&
                             *key != engine::KeyCode::BACKSPACE))
                    break;
                if (event.type == SDL_KEYDOWN)
                    keys.Down(*key);
                else
                    keys.Up(*key);
                break;
            }
            case SDL_TEXTINPUT:
                input.FeedText(event.text.text);
                break;
            default:
                break;
        }
    }
    if (any) engine::MarkRedraw();
    return any;
}

void WebFrontEnd::Render() {
    // The screen turns with the game (the cave is landscape).
    const PixelSize now = ScreenSize();
    if (now != sdl->ScreenSize) {
        if (!sdl->HoldScreen(now)) {
            engine::Debug::LogError(std::string("[Web] cannot hold a turned screen: ") +
                                    SDL_GetError());
            return;
        }
        mapping = std::make_unique<ScreenMapping>(now, sdl->WindowPixels());
        drawn = false;
    }
    const uint64_t marks = engine::RedrawMarks();
    if (drawn && marks == drawnAt) return;
    SDL_SetRenderTarget(sdl->Renderer, sdl->Screen);
    screen.Draw(*device);
    SDL_SetRenderTarget(sdl->Renderer, nullptr);
    drawn = true;
    drawnAt = marks;
    changed = true;
}

// Shows the screen in the canvas when it was drawn again or the canvas changed; a still
// screen is not shown again (the canvas keeps its picture).
bool WebFrontEnd::Show() {
    if (!changed) return false;
    changed = false;
    SDL_SetRenderDrawColor(sdl->Renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl->Renderer);
    const WindowRect area = Letterbox(sdl->ScreenSize, sdl->OutputPixels());
    const SDL_Rect to{static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
                      static_cast<int>(std::lround(area.Width)),
                      static_cast<int>(std::lround(area.Height))};
    // Copied as it is, its alpha too: where the screen is clear the camera's video shows.
    SDL_SetTextureBlendMode(sdl->Screen, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl->Renderer, sdl->Screen, nullptr, &to);
    SDL_RenderPresent(sdl->Renderer);
    return true;
}

}  // namespace shell
