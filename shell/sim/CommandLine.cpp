/*
 * Turns the arguments of the scenario runner into a SimOptions, and holds the usage text that
 * describes them. ReadArguments first splits the raw arguments into name and value pairs against
 * the list of known options, and the loop then copies each pair into its field. Rules that span
 * several arguments are checked after the loop, so the order on the command line does not matter.
 * A mistake ends the parse with a message in error and an empty result.
 */
#include "shell/sim/CommandLine.h"

#include "shell/common/ProgramOptions.h"

namespace shell {

const char* SimUsage() {
    return "usage: ravok-sim SCENARIO.json [--data-dir DIR] [--trace FILE] [--screens DIR]\n"
           "                 [--server URL | --server-env FILE] [--seed N] [--keep-data]\n"
           "  --data-dir DIR  persistent data folder (default: a fresh temporary one)\n"
           "  --trace FILE    write the JSON-lines trace there\n"
           "  --screens DIR   where screenshot steps write their PNG files\n"
           "  --server URL    the event server's base URL (over the scenario's); the account\n"
           "                  stays the scenario's or the configured one\n"
           "  --server-env FILE  the event server and the game's account from its env file\n"
           "                  (eventserver/start.sh writes one), over the scenario's\n"
           "  --seed N        seed of the game's random numbers (over the scenario's)\n"
           "  --keep-data     keep the temporary data folder and print where it is\n"
           "  --help, --version  this text, or the version\n"
           "exit status: 0 every expectation held, 1 one failed, 2 the scenario cannot be used\n";
}

std::optional<SimOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    const OptionNames names{
        {"--data-dir", "--trace", "--screens", "--server", "--server-env", "--seed"},
        {"--keep-data"},
        true};
    std::optional<std::vector<Argument>> read = ReadArguments(args, names, error);
    if (!read) return std::nullopt;
    SimOptions options;
    bool haveScenario = false;
    for (const auto& [name, value] : *read) {
        if (name.empty()) {
            // A separate flag marks the scenario as given, so even an empty argument counts as one
            // and a second is still refused.
            if (haveScenario) {
                error = "one scenario file at a time, not also '" + value + "'";
                return std::nullopt;
            }
            options.Scenario = value;
            haveScenario = true;
        } else if (name == "--keep-data") {
            options.KeepData = true;
        } else if (name == "--data-dir") {
            options.DataDir = value;
        } else if (name == "--trace") {
            options.Trace = value;
        } else if (name == "--screens") {
            options.Screens = value;
        } else if (name == "--server") {
            options.Server = value;
        } else if (name == "--server-env") {
            // The last branch takes whatever name is left, which is --seed with the present list.
            // An option added to names needs its own branch above, or its value would be read as a
            // seed.
            options.ServerEnv = value;
        } else {
            std::optional<uint32_t> seed = ReadNumber<uint32_t>(value);
            if (!seed) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + value + "'";
                return std::nullopt;
            }
            options.Seed = *seed;
        }
    }
    if (!haveScenario) {
        error = "no scenario file given";
        return std::nullopt;
    }
    // Both options are optional fields, so giving both is noticed here whichever came first.
    if (options.Server && options.ServerEnv) {
        error = "--server and --server-env both name the server; give one";
        return std::nullopt;
    }
    return options;
}

}  // namespace shell
