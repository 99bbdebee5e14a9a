// ravok-play: runs the game headless on a fixed 0.02 s clock for some seconds of game time and
// prints every state change it went through, and each distinct error line once.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameController.h"
#include "shell/common/GameHost.h"
#include "shell/common/ServerSetup.h"

namespace {

constexpr double STEP = 0.02;
constexpr double DEFAULT_SECONDS = 5;
constexpr double MAX_SECONDS = 24 * 60 * 60;
constexpr std::string_view STATE_CHANGE = "[FSM] Changing";

struct Options {
    double Seconds = DEFAULT_SECONDS;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::filesystem::path> Config;
};

void PrintUsage(std::ostream& out) {
    out << "usage: ravok-play [--seconds N] [--data-dir DIR] [--config FILE]\n"
           "  --seconds N     seconds of game time to run (default 5, at most 86400)\n"
           "  --data-dir DIR  persistent data folder (default: the game's data folder)\n"
           "  --config FILE   event server config (default: ~/.config/ravok/server.json)\n";
}

// Parses the arguments; on a mistake writes why to stderr and returns nothing.
std::optional<Options> Parse(int argc, char** argv, bool& help) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return options;
        }
        if (arg != "--seconds" && arg != "--data-dir" && arg != "--config") {
            std::cerr << "ravok-play: unknown argument '" << arg << "'\n";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::cerr << "ravok-play: " << arg << " needs a value\n";
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        if (arg == "--seconds") {
            double seconds = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (error != std::errc() || end != value.data() + value.size() ||
                !std::isfinite(seconds) || seconds <= 0 || seconds > MAX_SECONDS) {
                std::cerr << "ravok-play: --seconds wants a number of seconds above 0 and at most "
                          << MAX_SECONDS << ", not '" << value << "'\n";
                return std::nullopt;
            }
            options.Seconds = seconds;
        } else if (arg == "--config") {
            options.Config = std::filesystem::path(value);
        } else {
            if (value.empty()) {
                std::cerr << "ravok-play: --data-dir wants a folder\n";
                return std::nullopt;
            }
            std::error_code error;
            std::filesystem::path dir(value);
            if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error)) {
                std::cerr << "ravok-play: --data-dir " << dir.string() << " is not a folder\n";
                return std::nullopt;
            }
            options.DataDir = dir;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::optional<Options> options = Parse(argc, argv, help);
    if (!options) {
        PrintUsage(std::cerr);
        return 2;
    }
    if (help) {
        PrintUsage(std::cout);
        return 0;
    }

    std::string serverError;
    std::optional<game::ServerConfig> server =
        shell::LoadConfiguredServer(options->Config, serverError);
    if (!serverError.empty()) {
        std::cerr << "ravok-play: event server config: " << serverError << "\n";
        return 1;
    }

    shell::HostSetup setup;
    setup.DataDir = options->DataDir;
    shell::GameHost host(setup);
    if (!host.Error().empty()) {
        std::cerr << "ravok-play: " << host.Error() << "\n";
        return 1;
    }
    if (server)
        game::ServerConfig::Install(std::move(*server));
    else
        std::cout << "ravok-play: no event server configured (see --config); the game finds no "
                     "destinations\n";

    int exitCode = 0;
    engine::Engine& engine = host.StartGame();
    // The game switches the console log off at start; state changes and errors still reach
    // this sink, which prints them with the game time they happened at.
    // The catalogue retries every frame while the server is away: its error is printed once.
    std::set<std::string, std::less<>> errorsShown;
    int sink = engine::Debug::AddSink([&](engine::LogLevel level, std::string_view text) {
        char time[32];
        std::snprintf(time, sizeof time, "%7.2f s  ", engine.GameTime());
        if (level == engine::LogLevel::ERROR) {
            if (errorsShown.insert(std::string(text)).second)
                std::cerr << time << "error: " << text << '\n';
        }
        else if (text.starts_with(STATE_CHANGE))
            std::cout << time << text << '\n';
    });
    engine.Advance(options->Seconds, STEP);

    game::GameController* controller = game::GameController::Instance.Get();
    game::GameState* state = controller && controller->StateMachine
                                 ? controller->StateMachine->GetCurrentState()
                                 : nullptr;
    char time[32];
    std::snprintf(time, sizeof time, "%7.2f s  ", engine.GameTime());
    if (state) {
        std::cout << time << "current state '" << game::ToString(state->State) << "'"
                  << (controller->StateMachine->IsInTransition() ? " (in transition)" : "") << '\n';
    } else {
        std::cerr << time << "error: the game did not reach its first state\n";
        exitCode = 1;
    }
    engine::Debug::RemoveSink(sink);
    host.QuitGame();
    return exitCode;
}
