#include "shell/sim/CommandLine.h"

#include <charconv>

namespace shell {

const char* SimUsage() {
    return "usage: ravok-sim SCENARIO.json [--data-dir DIR] [--trace FILE] [--screens DIR]\n"
           "                 [--server URL] [--seed N] [--keep-data]\n"
           "  --data-dir DIR  persistent data folder (default: a fresh temporary one)\n"
           "  --trace FILE    write the JSON-lines trace there\n"
           "  --screens DIR   where screenshot steps write their PNG files\n"
           "  --server URL    the event server's base URL (over the scenario's)\n"
           "  --seed N        seed of the game's random numbers (over the scenario's)\n"
           "  --keep-data     keep the temporary data folder and print where it is\n"
           "exit status: 0 every expectation held, 1 one failed, 2 the scenario cannot be used\n";
}

std::optional<SimOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    SimOptions options;
    bool haveScenario = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            return options;
        }
        if (arg == "--keep-data") {
            options.KeepData = true;
            continue;
        }
        if (!arg.starts_with("-")) {
            if (haveScenario) {
                error = "one scenario file at a time, not also '" + arg + "'";
                return std::nullopt;
            }
            options.Scenario = arg;
            haveScenario = true;
            continue;
        }
        if (arg != "--data-dir" && arg != "--trace" && arg != "--screens" && arg != "--server" &&
            arg != "--seed") {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--data-dir") {
            options.DataDir = value;
        } else if (arg == "--trace") {
            options.Trace = value;
        } else if (arg == "--screens") {
            options.Screens = value;
        } else if (arg == "--server") {
            options.Server = value;
        } else {
            uint32_t seed = 0;
            auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (failure != std::errc() || end != value.data() + value.size()) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + value + "'";
                return std::nullopt;
            }
            options.Seed = seed;
        }
    }
    if (!haveScenario) {
        error = "no scenario file given";
        return std::nullopt;
    }
    return options;
}

}  // namespace shell
