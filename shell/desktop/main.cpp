// ravok-desktop: the game in a desktop window shaped like the phone, on the real clock, with
// the mouse as the finger and the keyboard walking the simulated player. See DesktopOptions.h
// for the arguments and DesktopWindow.h for the window.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/math/Random.h"
#include "engine/platform/CameraFeed.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/platform/TargetDetection.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/FileSystem.h"
#include "game/server/ServerConfig.h"
#include "shell/common/GameHost.h"
#include "shell/common/GameProbe.h"
#include "shell/common/ProgramOptions.h"
#include "shell/common/ServerSetup.h"
#include "shell/desktop/DesktopOptions.h"
#include "shell/desktop/DesktopWindow.h"
#include "shell/desktop/V4l2Camera.h"

namespace {

constexpr std::string_view PROGRAM = "ravok-desktop";
constexpr int CANNOT_USE = 1;
constexpr int NO_DISPLAY = 2;
constexpr std::string_view STATE_CHANGE = "[FSM] Changing";

constexpr const char* NO_DISPLAY_MESSAGE =
    "no display: use scripts/play.sh without DISPLAY for the headless demo";

// True when the video driver SDL started puts windows on a screen. Without a display SDL falls
// back to drivers that draw nowhere; the window then runs unseen, which only a smoke test that
// names such a driver in SDL_VIDEODRIVER wants.
bool ShowsWindows(const char* driver) {
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

// Ends SDL once everything made with it is gone.
struct SdlVideo {
    ~SdlVideo() { SDL_Quit(); }
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered =
            shell::AnswerHelpOrVersion(PROGRAM, shell::DesktopUsage(), args, std::cout))
        return *answered;
    std::string error;
    std::optional<shell::DesktopOptions> options = shell::ParseDesktopCommandLine(args, error);
    if (!options) return shell::RefuseArguments(PROGRAM, error, std::cerr);

    engine::DeviceProfileResult profile = options->Device
                                              ? engine::DeviceProfile::LoadFile(*options->Device)
                                              : engine::DeviceProfile::FromCommandLine(1, argv);
    if (!profile) {
        std::cerr << "ravok-desktop: " << profile.Error << '\n';
        return CANNOT_USE;
    }
    engine::DeviceInfo device = *profile.Device;
    // The game is played upright; a profile that gives the screen lying down means the same
    // phone held the other way.
    const shell::PixelSize screen = shell::PortraitScreen(device.ScreenWidth, device.ScreenHeight);
    device.ScreenWidth = screen.Width;
    device.ScreenHeight = screen.Height;

    // The camera: a webcam, or a recording checked now rather than found broken in the cave.
    std::unique_ptr<engine::CameraFeed> camera;
    if (options->Camera) {
        if (shell::V4l2Camera::IsDevice(*options->Camera)) {
            camera = std::make_unique<engine::CameraFeed>(
                std::make_unique<shell::V4l2Camera>(*options->Camera));
        } else if (std::string problem = engine::CameraFeed::CheckRecording(*options->Camera);
                   !problem.empty()) {
            std::cerr << "ravok-desktop: --camera: " << problem << '\n';
            return CANNOT_USE;
        } else {
            camera = std::make_unique<engine::CameraFeed>(
                engine::CameraFeed::Recording(*options->Camera));
        }
    }

    std::optional<game::ServerConfig> server;
    if (!shell::ReadConfiguredServer(PROGRAM, options->Config, server, std::cerr))
        return CANNOT_USE;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "ravok-desktop: " << NO_DISPLAY_MESSAGE << "\n  (SDL: " << SDL_GetError()
                  << ")\n";
        SDL_Quit();
        return NO_DISPLAY;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !ShowsWindows(driver)) {
        std::cerr << "ravok-desktop: " << NO_DISPLAY_MESSAGE << "\n  (SDL found only its '"
                  << driver << "' video driver; SDL_VIDEODRIVER=" << driver
                  << " runs the window unseen)\n";
        SDL_Quit();
        return NO_DISPLAY;
    }
    SdlVideo video;

    shell::HostSetup setup;
    setup.DataDir = options->DataDir;
    setup.Device = device;
    shell::GameHost host(setup);
    if (!host.Error().empty()) {
        std::cerr << "ravok-desktop: " << host.Error() << '\n';
        return CANNOT_USE;
    }

    // A phone's game differs from run to run.
    engine::Random::Seed(std::random_device{}());
    auto location = std::make_unique<engine::LocationSimulator>(options->At);
    engine::Services::Set(std::unique_ptr<engine::LocationService>(std::move(location)));
    engine::Services::Set(
        std::unique_ptr<engine::UrlOpener>(std::make_unique<engine::DesktopUrlOpener>()));
    // The cave's searches of the camera's frames run beside the window's frames.
    engine::Services::Set(
        std::unique_ptr<engine::TargetDetection>(std::make_unique<engine::ThreadedDetection>()));
    shell::InstallServer(PROGRAM, std::move(server), std::cout);

    shell::WindowSetup windowSetup;
    windowSetup.Screen = screen;
    windowSetup.Scale = options->Scale;
    windowSetup.ScreenshotFolder = host.DataFolder() / "Screenshots";
    windowSetup.Camera = camera.get();
    shell::DesktopWindow window(windowSetup);
    if (!window.Open()) {
        std::cerr << "ravok-desktop: " << window.Error() << '\n';
        return CANNOT_USE;
    }

    // The game switches the console log off at start; state changes and errors still come
    // through here.
    int sink = engine::Debug::AddSink([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::ERROR)
            std::cerr << "error: " << text << '\n';
        else if (text.starts_with(STATE_CHANGE))
            std::cout << text << '\n';
    });
    engine::Engine& game = host.StartGame();
    window.Run(game, options->Frames);

    int code = 0;
    if (options->Frames) {
        if (std::optional<std::string> state = shell::GameProbe(game).State()) {
            std::cout << "ravok-desktop: after " << *options->Frames << " frames the state is '"
                      << *state << "'\n";
        } else {
            std::cerr << "ravok-desktop: the game did not reach its first state in "
                      << *options->Frames << " frames\n";
            code = CANNOT_USE;
        }
    }
    host.QuitGame();
    engine::Debug::RemoveSink(sink);
    return code;
}
