// ravok-play: runs the game headless on a fixed 0.02 s clock for some seconds of game time (each
// frame waits for the answers of the requests sent before it) and prints every state change it went
// through, and each distinct error line once; with --at, the phone stands at that place and the run
// ends with what it sees there; with --date, the phone's clock reads that day. Either ends with
// whether each centre is open that day.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LocationSimulator.h"
#include "game/geo/DestinationController.h"
#include "shell/common/GameHost.h"
#include "shell/common/GameProbe.h"
#include "shell/common/ProgramOptions.h"
#include "shell/common/ServerSetup.h"
#include "shell/headless/PhoneView.h"

namespace {

constexpr double STEP = 0.02;
constexpr double DEFAULT_SECONDS = 5;
// This is 86400, a figure also written out in the usage text and in the error message of Parse, so
// the three have to change together.
constexpr double MAX_SECONDS = 24 * 60 * 60;
constexpr std::string_view PROGRAM = "ravok-play";
// State changes are recognised by this prefix of their log text alone. If the logged wording
// changes, the run still works but its state changes are no longer printed.
constexpr std::string_view STATE_CHANGE = "[FSM] Changing";

struct Options {
    double Seconds = DEFAULT_SECONDS;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::filesystem::path> Config;
    std::optional<shell::Coordinates> At;
    std::optional<engine::LocalDateTime> Date;
};

const char* Usage() {
    return "usage: ravok-play [--seconds N] [--data-dir DIR] [--config FILE] [--at LAT,LON]\n"
           "                  [--date DD/MM/YYYY]\n"
           "  --seconds N     seconds of game time to run (default 5, at most 86400)\n"
           "  --data-dir DIR  persistent data folder (default: the game's data folder)\n"
           "  --config FILE   event server config (default: ~/.config/ravok/server.json)\n"
           "  --at LAT,LON    the phone stands there; at the end print what it sees: the\n"
           "                  nearest destination, its distance, whether a code is asked,\n"
           "                  the banner\n"
           "  --date DD/MM/YYYY  the phone's clock reads that day (at the time of day it is\n"
           "                  now), to preview another day of the event\n"
           "  with --at or --date the run ends with each centre's days and whether it is\n"
           "  open that day\n"
           "  --help, --version  this text, or the version\n"
           "exit status: 0 the game reached its first state, 1 a file or folder cannot be used\n"
           "or it did not, 2 bad arguments\n";
}

// A calendar day written as the event data writes them, day/month/year, at the time of day it
// is now; nothing when the text names no day.
std::optional<engine::LocalDateTime> ReadDay(const std::string& text) {
    int day = 0, month = 0, year = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &day, &month, &year, &end) != 3 || year < 1000)
        return std::nullopt;
    char iso[32];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT00:00:00", year, month, day);
    std::optional<engine::LocalDateTime> date = engine::LocalDateTime::Parse(iso);
    if (!date) return std::nullopt;
    const engine::LocalDateTime now = engine::Clock().Now();
    date->Hour = now.Hour;
    date->Minute = now.Minute;
    date->Second = now.Second;
    return date;
}

// Reads the arguments; on a mistake sets error and returns nothing.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    const shell::OptionNames names{
        {"--seconds", "--data-dir", "--config", "--at", "--date"}, {}, false};
    std::optional<std::vector<shell::Argument>> read = shell::ReadArguments(args, names, error);
    if (!read) return std::nullopt;
    Options options;
    for (const auto& [name, value] : *read) {
        if (name == "--seconds") {
            std::optional<double> seconds = shell::ReadNumber<double>(value);
            if (!seconds || *seconds <= 0 || *seconds > MAX_SECONDS) {
                error = "--seconds wants a number of seconds above 0 and at most 86400, not '" +
                        value + "'";
                return std::nullopt;
            }
            options.Seconds = *seconds;
        } else if (name == "--date") {
            options.Date = ReadDay(value);
            if (!options.Date) {
                error = "--date wants a day as DD/MM/YYYY, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--config") {
            options.Config = std::filesystem::path(value);
        } else if (name == "--at") {
            options.At = shell::ReadCoordinates(value);
            if (!options.At) {
                error = shell::CoordinatesError(name, value);
                return std::nullopt;
            }
        } else {
            std::error_code failure;
            std::filesystem::path dir(value);
            if (std::filesystem::exists(dir, failure) &&
                !std::filesystem::is_directory(dir, failure)) {
                error = "--data-dir " + dir.string() + " is not a folder";
                return std::nullopt;
            }
            options.DataDir = dir;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, Usage(), args, std::cout))
        return *answered;
    std::string error;
    std::optional<Options> options = Parse(args, error);
    if (!options) return shell::RefuseArguments(PROGRAM, error, std::cerr);

    std::optional<game::ServerConfig> server;
    if (!shell::ReadConfiguredServer(PROGRAM, options->Config, server, std::cerr)) return 1;

    shell::HostSetup setup;
    setup.DataDir = options->DataDir;
    shell::GameHost host(setup);
    if (!host.Error().empty()) {
        std::cerr << "ravok-play: " << host.Error() << "\n";
        return 1;
    }
    if (options->Date)
        engine::Services::Set(std::make_unique<engine::WallClock>()).Set(*options->Date);
    if (options->At)
        engine::Services::Set(
            std::unique_ptr<engine::LocationService>(std::make_unique<engine::LocationSimulator>(
                engine::GeoPoint{options->At->Latitude, options->At->Longitude, 0})));
    shell::InstallServer(PROGRAM, std::move(server), std::cout);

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
        } else if (text.starts_with(STATE_CHANGE))
            std::cout << time << text << '\n';
    });
    while (engine.UnscaledTime() < options->Seconds - STEP / 2) {
        shell::GameHost::SettleRequests();
        engine.Step(STEP);
    }

    const shell::GameProbe probe(engine);
    char time[32];
    std::snprintf(time, sizeof time, "%7.2f s  ", engine.GameTime());
    if (std::optional<std::string> state = probe.State()) {
        std::cout << time << "current state '" << *state << "'"
                  << (probe.InTransition() ? " (in transition)" : "") << '\n';
    } else {
        std::cerr << time << "error: the game did not reach its first state\n";
        exitCode = 1;
    }
    if (options->At)
        shell::DescribePhoneView(game::DestinationController::Instance.Get(), *options->At,
                                 std::cout);
    if (options->At || options->Date)
        shell::DescribeCentres(game::DestinationController::Instance.Get(), std::cout);
    engine::Debug::RemoveSink(sink);
    host.QuitGame();
    return exitCode;
}
