/*
 * Runs the game in an SDL window: input goes in, the game steps, and its screen comes out scaled
 * to the window. Open makes the window, the renderer and a texture of the phone's screen size, and
 * must succeed before Run. Run builds a Session and loops: take events, step the game, show the
 * result, then sleep off the rest of the frame. During the step the game calls back into
 * Session::Render, which draws into the texture; Show later copies that to the window. Redraw
 * marks tie it together, deciding both whether to draw and whether the loop may idle.
 */
#include "shell/desktop/DesktopWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Redraw.h"
#include "engine/core/WallClock.h"
#include "engine/draw/ScreenRenderer.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "shell/desktop/DesktopKeys.h"
#include "shell/desktop/MouseFingers.h"
#include "shell/desktop/MouseTurn.h"
#include "shell/desktop/SdlScreen.h"

namespace shell {

namespace {

// Room the desktop keeps around a window for its title bar and borders.
constexpr int DECORATION_MARGIN = 48;

// Keys without a case give nothing, and OnKey then ignores them. The back key shares a value with
// Escape and the keypad's Enter with Return, so the rest of the code treats each pair alike.
std::optional<DesktopKey> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return DesktopKey::ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return DesktopKey::RETURN;
        case SDLK_BACKSPACE:
            return DesktopKey::BACKSPACE;
        case SDLK_UP:
            return DesktopKey::UP;
        case SDLK_DOWN:
            return DesktopKey::DOWN;
        case SDLK_LEFT:
            return DesktopKey::LEFT;
        case SDLK_RIGHT:
            return DesktopKey::RIGHT;
        case SDLK_1:
            return DesktopKey::DIGIT1;
        case SDLK_2:
            return DesktopKey::DIGIT2;
        case SDLK_3:
            return DesktopKey::DIGIT3;
        case SDLK_4:
            return DesktopKey::DIGIT4;
        case SDLK_n:
            return DesktopKey::N;
        case SDLK_F12:
            return DesktopKey::F12;
        default:
            return std::nullopt;
    }
}

// Without a current event system no field can have the focus, so keys keep their other meanings.
bool Typing() {
    engine::UiEventSystem* events = engine::UiEventSystem::Current();
    return events && events->FocusedField();
}

// Five decimals of a degree are about a metre of latitude, so the title follows a walking player
// closely without changing for smaller moves.
std::string Title(bool networkOn, const engine::GeoPoint& at) {
    char text[128];
    std::snprintf(text, sizeof text, "Ravok | network %s | GPS %.5f, %.5f",
                  networkOn ? "on" : "off", at.Latitude, at.Longitude);
    return text;
}

// A file name for a screenshot taken now that no file in the folder has yet.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder) {
    // The ISO time contains colons, which some file systems refuse in names, so they become
    // dashes.
    std::string stamp = engine::Clock().Now().ToIso();
    for (char& c : stamp)
        if (c == ':') c = '-';
    std::filesystem::path path = folder / ("ravok-" + stamp + ".png");
    // A second screenshot with the same stamp gets the ending -2, the next one -3, and so on until
    // a name is free.
    for (int n = 2; engine::FileSystem::FileExists(path); ++n)
        path = folder / ("ravok-" + stamp + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

// Defined here so that the class can name the type without its users needing SDL's headers.
struct DesktopWindow::Sdl : SdlScreen {};

DesktopWindow::DesktopWindow(WindowSetup setup) : setup(std::move(setup)) {}

// Defaulted here rather than in the class because destroying the owned Sdl needs its complete
// type.
DesktopWindow::~DesktopWindow() = default;

// On failure error says which step failed and carries SDL's own reason; Run must not follow, since
// its Session uses the renderer made here.
bool DesktopWindow::Open() {
    const PixelSize screen = setup.Screen;
    const PixelSize size = WindowSize(screen, WindowScale(screen));

    sdl = std::make_unique<Sdl>();
    // SDL reads these hints when it creates textures and renderers, so they have to be set before
    // the calls below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    sdl->Window = SDL_CreateWindow("Ravok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.Width, size.Height, SDL_WINDOW_RESIZABLE);
    if (!sdl->Window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    // The graphics card where there is one; SDL's software renderer otherwise.
    sdl->Renderer =
        SDL_CreateRenderer(sdl->Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The second try no longer insists on acceleration but still asks for target textures, because
    // the game's screen is drawn into one.
    if (!sdl->Renderer)
        sdl->Renderer = SDL_CreateRenderer(sdl->Window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!sdl->Renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    if (!sdl->HoldScreen(screen)) {
        error = "cannot hold a " + std::to_string(screen.Width) + "x" +
                std::to_string(screen.Height) + " screen: " + SDL_GetError();
        return false;
    }
    return true;
}

// A scale from the setup wins without regard to the desktop's size. Otherwise the usable height
// less the margin sets the limit: 1080 usable pixels leave 1032. If SDL can't tell the bounds,
// FitScale gets a default PixelSize.
float DesktopWindow::WindowScale(PixelSize screen) const {
    if (setup.Scale) return *setup.Scale;
    SDL_Rect usable{};
    PixelSize desktop;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        desktop = {usable.w, std::max(1, usable.h - DECORATION_MARGIN)};
    return FitScale(screen, desktop);
}

// What one run of the window keeps: the mapping of the mouse, the fingers, the keys held, the
// walk, the picture of the screen and the title shown.
struct DesktopWindow::Session {
    // The window must be open already, as the renderer and window size are read here. The callback
    // captures this, so the session must stay where it is while the game holds it.
    Session(DesktopWindow& window, engine::Engine& game)
        : window(window),
          game(game),
          mapping(window.setup.Screen, window.sdl->WindowPixels()),
          fingers(engine::Input::Of(game), mapping),
          device(window.sdl->Renderer) {
        game.SetRenderer([this] { Render(); });
    }
    // Takes the callback back, or the game's next step would call into a destroyed session.
    ~Session() { game.SetRenderer({}); }

    // Step 7 of the game's frame: the screen is drawn again only when something on it changed
    // (or the screen turned) since the last drawing.
    void Render() {
        // Turning comes first because it may replace the texture and clear drawn, which the check
        // below relies on.
        Turn();
        // The marks are read before drawing, so a mark made while the screen is being drawn
        // differs from drawnAt and brings another drawing next time.
        const uint64_t marks = engine::RedrawMarks();
        if (drawn && marks == drawnAt) return;
        Sdl& sdl = *window.sdl;
        SDL_SetRenderTarget(sdl.Renderer, sdl.Screen);
        screen.Draw(device);
        // Back to the window itself, where Show draws later in the same frame.
        SDL_SetRenderTarget(sdl.Renderer, nullptr);
        drawn = true;
        drawnAt = marks;
        changed = true;
    }

    // Follows the game's screen turning: a landscape screen gets a landscape window of the
    // same scale.
    void Turn() {
        const engine::DeviceInfo& device = engine::Device();
        // Kept at one pixel or more, so a device that reports no size yet can't ask for an empty
        // texture.
        const PixelSize now{std::max(1, device.ScreenWidth), std::max(1, device.ScreenHeight)};
        Sdl& sdl = *window.sdl;
        if (now == sdl.ScreenSize) return;
        // Worked out from the old screen size, so it has to come before HoldScreen takes the new
        // one. At a fixed scale of 0.5, a 1080x1920 screen has a fitted window of 540x960; if the
        // window still has that size, it becomes 960x540 for the turned screen.
        const PixelSize before = WindowSize(sdl.ScreenSize, window.WindowScale(sdl.ScreenSize));
        const PixelSize shown = sdl.WindowPixels();
        if (!sdl.HoldScreen(now)) {
            std::cerr << "ravok-desktop: cannot hold a turned screen: " << SDL_GetError() << '\n';
            return;
        }
        // A window the player resized keeps its size; one of the fitted size turns with the
        // screen.
        if (shown == before) {
            const PixelSize size = WindowSize(now, window.WindowScale(now));
            SDL_SetWindowSize(sdl.Window, size.Width, size.Height);
        }
        mapping = ScreenMapping(now, sdl.WindowPixels());
        // The new texture holds no drawing yet, so Render must fill it even if no redraw mark has
        // changed.
        drawn = false;
    }

    // Shows the screen in the window when it was drawn again or the window needs it (moved
    // over, resized); a still screen is not shown again.
    void Show() {
        if (!changed) return;
        changed = false;
        Sdl& sdl = *window.sdl;
        // Clearing to black colours the bars that remain when the window's shape differs from the
        // screen's.
        SDL_SetRenderDrawColor(sdl.Renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.Renderer);
        const WindowRect area = Letterbox(sdl.ScreenSize, sdl.OutputPixels());
        // Rounds to the nearest pixel where a plain cast would cut off the fraction: 10.6 becomes
        // 11, not 10.
        const SDL_Rect to{
            static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
            static_cast<int>(std::lround(area.Width)), static_cast<int>(std::lround(area.Height))};
        SDL_RenderCopy(sdl.Renderer, sdl.Screen, nullptr, &to);
        SDL_RenderPresent(sdl.Renderer);
    }

    // Runs every frame but calls SDL only when the text differs from the title last set. Without a
    // location simulator the position shown is a default GeoPoint.
    void ShowTitle() {
        engine::LocationSimulator* location = engine::SimulatedLocation();
        std::string now = Title(engine::NetworkService().IsReachable(),
                                location ? location->Position() : engine::GeoPoint{});
        if (now == title) return;
        title = std::move(now);
        SDL_SetWindowTitle(window.sdl->Window, title.c_str());
    }

    // Handles the events waiting, first waiting up to that many milliseconds for one; false
    // once the window is closed.
    bool TakeEvents(int waitMilliseconds) {
        SDL_Event event;
        bool first = true;
        // Only the first call may wait; after that the queue is emptied without blocking, so a
        // burst of events is handled within one frame.
        while (first ? SDL_WaitEventTimeout(&event, waitMilliseconds) : SDL_PollEvent(&event)) {
            first = false;
            // A finger or a key may press a button, move a map or type.
            if (event.type != SDL_WINDOWEVENT) engine::MarkRedraw();
            switch (event.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(event.window);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT) {
                        // The modifiers are read when the button goes down, and the mode is handed
                        // over with that press.
                        const SDL_Keymod mods = SDL_GetModState();
                        fingers.Press(event.button.x, event.button.y,
                                      FingerModeFor(mods & KMOD_CTRL, mods & KMOD_SHIFT));
                    } else if (event.button.button == SDL_BUTTON_RIGHT) {
                        turn.Press(event.button.x, event.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Both get every motion, whichever button is down, so telling a drag from a
                    // plain move is left to them.
                    fingers.Move(event.motion.x, event.motion.y);
                    turn.Move(event.motion.x, event.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        fingers.Release(event.button.x, event.button.y);
                    else if (event.button.button == SDL_BUTTON_RIGHT)
                        turn.Release();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    OnKey(event.key);
                    break;
                case SDL_TEXTINPUT:
                    engine::Input::Of(game).FeedText(event.text.text);
                    break;
                default:
                    break;
            }
        }
        // Called once per frame, after the queue is empty and even when no event came, since
        // presses from earlier frames may still be waiting in the feed.
        keys.FeedFrame(engine::Input::Of(game));
        return true;
    }

    void OnWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Also reached after Turn resizes the window itself, so the mouse mapping follows
                // the size the window really got.
                mapping.Resize(window.sdl->WindowPixels());
                changed = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                changed = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The key and button releases go to another window now: let go of everything.
                fingers.Cancel();
                turn.Release();
                // Releases go through the same feed as presses, so they keep their order behind
                // presses still waiting. Clearing the set afterwards means a late key-up finds
                // nothing to erase and isn't fed twice.
                for (engine::KeyCode key : heldKeys) keys.Up(key);
                heldKeys.clear();
                if (walk.ReleaseAll()) Walk();
                break;
            default:
                break;
        }
    }

    void OnKey(const SDL_KeyboardEvent& event) {
        const std::optional<DesktopKey> key = KeyOf(event.keysym.sym);
        if (!key) return;
        const bool down = event.type == SDL_KEYDOWN;
        // The action is worked out anew for each event, so the same key can do something else once
        // an input field has the focus.
        const KeyAction action = ActionFor(*key, Typing());
        // Repeats are dropped unless the action wants them; otherwise holding N would flip the
        // network over and over.
        if (down && event.repeat && !action.Repeats) return;
        switch (action.Type) {
            case KeyAction::Kind::GAME_KEY:
                if (down) {
                    heldKeys.insert(action.Key);
                    keys.Down(action.Key);
                } else if (heldKeys.erase(action.Key)) {
                    keys.Up(action.Key);
                }
                break;
            case KeyAction::Kind::WALK:
                // Press and Release return true when the walk changed, so the simulator gets a new
                // order only then.
                if (down ? walk.Press(*key) : walk.Release(*key)) Walk();
                break;
            case KeyAction::Kind::CAVE_TARGET:
                if (down) ToggleCaveTarget(action.Target);
                break;
            case KeyAction::Kind::TOGGLE_NETWORK:
                if (down) {
                    engine::Network& network = engine::NetworkService();
                    network.SetReachable(!network.IsReachable());
                    std::cout << "ravok-desktop: network " << (network.IsReachable() ? "on" : "off")
                              << std::endl;
                }
                break;
            case KeyAction::Kind::SCREENSHOT:
                if (down) Screenshot();
                break;
            case KeyAction::Kind::NONE:
                break;
        }
    }

    // Key n shows the dataset's n-th image target to the camera, or takes it away again.
    static void ToggleCaveTarget(int number) {
        // Keys count from 1 and the list from 0, so key 1 takes names[0]. A dataset with two
        // targets answers keys 3 and 4 with a message.
        const std::vector<std::string>& names = engine::Ar().DatasetTargets();
        if (number < 1 || number > static_cast<int>(names.size())) {
            std::cout << "ravok-desktop: the AR dataset has no image target " << number
                      << std::endl;
            return;
        }
        const std::string& name = names[static_cast<size_t>(number - 1)];
        engine::TrackableBehaviour* target = engine::TrackableBehaviour::Find(name);
        if (!target) {
            std::cout << "ravok-desktop: no loaded scene has the image target " << name
                      << std::endl;
            return;
        }
        using Status = engine::TrackableBehaviour::Status;
        // Relies on the order of the Status values: DETECTED and whatever ranks above it count as
        // in view.
        bool inView = target->CurrentStatus() >= Status::DETECTED;
        // The message is printed only when ReportStatus returns true, with inView still holding
        // the state before the toggle.
        if (target->ReportStatus(inView ? Status::NO_POSE : Status::TRACKED))
            std::cout << "ravok-desktop: " << name << (inView ? " out of view" : " in view")
                      << std::endl;
    }

    // Passes the arrows' state on to the simulator. The distance is endless, so the player goes on
    // until another bearing or Halt arrives: Up and Right together walk at 45 degrees, and letting
    // go of both stops.
    void Walk() {
        engine::LocationSimulator* location = engine::SimulatedLocation();
        if (!location) return;
        if (std::optional<double> bearing = walk.Bearing())
            location->WalkBearing(*bearing, std::numeric_limits<double>::infinity(),
                                  ArrowWalk::METRES_PER_SECOND);
        else
            location->Halt();
    }

    void Screenshot() {
        const std::filesystem::path& folder = window.setup.ScreenshotFolder;
        if (!engine::FileSystem::CreateDirectory(folder)) {
            std::cerr << "ravok-desktop: cannot make the folder " << folder.string() << '\n';
            return;
        }
        const std::filesystem::path path = ScreenshotPath(folder);
        Sdl& sdl = *window.sdl;
        // Pixels are read from the texture rather than the window, so the picture has the phone's
        // screen size without black bars, however the window is scaled. Keys are handled before
        // the game steps, so it shows the last frame drawn. The target must be set back to the
        // window afterwards.
        SDL_SetRenderTarget(sdl.Renderer, sdl.Screen);
        const std::shared_ptr<engine::Texture> picture = device.ReadPixels();
        SDL_SetRenderTarget(sdl.Renderer, nullptr);
        if (engine::FileSystem::WriteAllBytes(path, picture->EncodeToPNG()))
            std::cout << "ravok-desktop: screenshot " << path.string() << std::endl;
        else
            std::cerr << "ravok-desktop: cannot write the screenshot " << path.string() << '\n';
    }

    DesktopWindow& window;
    engine::Engine& game;
    // Must stay declared before fingers, which is constructed from it; members are initialised in
    // the order of declaration.
    ScreenMapping mapping;
    MouseFingers fingers;
    MouseTurn turn{engine::Gyro()};
    ArrowWalk walk;
    // Game keys whose press was fed and whose release wasn't yet; losing the focus releases them
    // from here.
    std::set<engine::KeyCode> heldKeys;
    engine::RenderDevice device;
    engine::ScreenRenderer screen;
    bool drawn = false;    // the screen texture holds a drawing
    uint64_t drawnAt = 0;  // the redraw marks it was drawn at
    bool changed = false;  // the window does not show the latest drawing yet
    KeyFeed keys;
    std::string title;
};

// Without a frame count the loop runs until the window is closed; with one it ends after that many
// steps at the latest.
void DesktopWindow::Run(engine::Engine& game, std::optional<int64_t> frames) {
    Session session(*this, game);
    // SDL sends the text events that TakeEvents feeds to the game only while text input is on.
    SDL_StartTextInput();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const double pace = 1.0 / FRAMES_PER_SECOND;
    uint64_t last = SDL_GetPerformanceCounter();
    double dt = pace;
    // Starts as true so that the first frame runs at once instead of waiting for an event.
    bool moving = true;
    for (int64_t frame = 0; !frames || frame < *frames; ++frame) {
        // A still screen waits for the player (or the next idle step) instead of spinning.
        if (!session.TakeEvents(moving ? 0 : IDLE_STEP_MILLISECONDS)) break;
        // Read after the events were taken, so moving tells whether the step itself changed
        // something. Input alone brings a new drawing but doesn't keep the loop at full pace.
        const uint64_t marks = engine::RedrawMarks();
        // The camera goes before the step and gets the same dt.
        if (setup.Camera) setup.Camera->BeforeStep(dt);
        game.Step(dt);
        moving = engine::RedrawMarks() != marks;
        session.Show();
        session.ShowTitle();

        if (moving) {
            // Counts from the end of the previous frame, so time spent on events is included. If
            // the pace were 20 ms and 12.6 ms were used, 7.4 would remain and the cast would sleep
            // 7. A still frame skips this, because the next TakeEvents does the waiting.
            const double busy = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks;
            if (busy < pace) SDL_Delay(static_cast<Uint32>((pace - busy) * 1000));
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        // The next step gets the real time this frame took, sleep and idle wait included. The cap
        // keeps a long stall from reaching the game as one huge step.
        dt = std::min(static_cast<double>(now - last) / ticks, MAX_FRAME_SECONDS);
        last = now;
    }
    SDL_StopTextInput();
}

}  // namespace shell
