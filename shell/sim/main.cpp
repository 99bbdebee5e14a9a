// ravok-sim: plays a scenario file in the game headless, on the fixed clock, with a trace.
// See CommandLine.h for the arguments and Player.h for how a run goes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/CameraFeed.h"
#include "game/server/ServerConfig.h"
#include "shell/common/ProgramOptions.h"
#include "shell/common/ServerSetup.h"
#include "shell/sim/CommandLine.h"
#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"

namespace {

constexpr std::string_view PROGRAM = "ravok-sim";
// The player's own exit code is reused here, so a run that cannot be set up and a trace that
// failed to write both end with it.
constexpr int UNUSABLE = shell::Player::UNUSABLE;

// A new empty folder under the system's temporary folder, or an empty path.
std::filesystem::path MakeTemporaryFolder() {
    std::error_code error;
    // mkdtemp replaces the six trailing X characters with a unique suffix in place, so the name
    // has to end in them and is copied into a writable, null-terminated buffer first.
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "ravok-sim-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // If the temporary folder could not be found, its path is empty and the pattern is relative;
    // testing error first keeps mkdtemp from making a folder in the working directory.
    if (error || !mkdtemp(name.data())) return {};
    return std::filesystem::path(name.data());
}

// Removes the temporary data folder when the run ends, unless it is to be kept.
struct TemporaryData {
    // Empty means nothing to remove. A folder given with --data-dir is never put here, so it
    // outlives the run.
    std::filesystem::path Folder;
    bool Keep = false;
    ~TemporaryData() {
        if (Folder.empty()) return;
        if (Keep) {
            std::cerr << "ravok-sim: data kept in " << Folder.string() << '\n';
            return;
        }
        // The overload with an error code does not throw on a failed removal, which matters inside
        // a destructor.
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered =
            shell::AnswerHelpOrVersion(PROGRAM, shell::SimUsage(), args, std::cout))
        return *answered;
    std::string error;
    std::optional<shell::SimOptions> options = shell::ParseCommandLine(args, error);
    if (!options) return shell::RefuseArguments(PROGRAM, error, std::cerr);

    std::string name = options->Scenario.string();
    // A failed open marks this stream, and that is what the check below sees. An empty file marks
    // only the text stream, so it goes on to the parser as an empty string.
    std::ifstream file(options->Scenario, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::cerr << name << ": cannot read the scenario file\n";
        return UNUSABLE;
    }
    shell::Scenario scenario;
    try {
        scenario = shell::ParseScenario(text.str());
    } catch (const shell::ScenarioError& refused) {
        std::cerr << name << ": " << refused.what() << '\n';
        return UNUSABLE;
    }
    if (scenario.Start.Camera) {
        // Named beside the scenario.
        if (scenario.Start.Camera->is_relative())
            scenario.Start.Camera = options->Scenario.parent_path() / *scenario.Start.Camera;
        // For a scenario at runs/a.txt, a camera named b.bin has become runs/b.bin by now; an
        // absolute path is used as it stands.
        if (std::string problem = engine::CameraFeed::CheckRecording(*scenario.Start.Camera);
            !problem.empty()) {
            std::cerr << name << ": camera: " << problem << '\n';
            return UNUSABLE;
        }
    }
    if (options->Server) {
        if (std::string problem = game::ServerConfig::CheckBaseUrl(*options->Server);
            !problem.empty()) {
            std::cerr << "ravok-sim: --server: " << problem << '\n';
            return UNUSABLE;
        }
    }
    std::optional<game::ServerConfig> serverEnv;
    if (options->ServerEnv) {
        std::string problem;
        serverEnv = shell::ReadServerEnvFile(*options->ServerEnv, problem);
        if (!serverEnv) {
            std::cerr << "ravok-sim: --server-env: " << problem << '\n';
            return UNUSABLE;
        }
    }

    std::optional<game::ServerConfig> configured;
    if (!shell::ReadConfiguredServer(PROGRAM, std::nullopt, configured, std::cerr)) return UNUSABLE;

    // Declared ahead of the trace file and the player, so it is destroyed after them and on each
    // early return below.
    TemporaryData temporary;
    std::filesystem::path dataDir;
    if (options->DataDir) {
        dataDir = *options->DataDir;
        std::error_code failure;
        // The result is left to the folder test that follows, which also accepts a folder that was
        // there before.
        std::filesystem::create_directories(dataDir, failure);
        if (!std::filesystem::is_directory(dataDir, failure)) {
            std::cerr << "ravok-sim: --data-dir " << dataDir.string()
                      << " is not a usable folder\n";
            return UNUSABLE;
        }
    } else {
        dataDir = MakeTemporaryFolder();
        if (dataDir.empty()) {
            std::cerr << "ravok-sim: cannot make a temporary data folder\n";
            return UNUSABLE;
        }
        temporary.Folder = dataDir;
        temporary.Keep = options->KeepData;
    }

    std::ofstream traceFile;
    if (options->Trace) {
        // A folder that cannot be made shows up as a failed open just below, so this error needs
        // no report of its own.
        std::error_code ignored;
        if (options->Trace->has_parent_path())
            std::filesystem::create_directories(options->Trace->parent_path(), ignored);
        traceFile.open(*options->Trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "ravok-sim: cannot write the trace " << options->Trace->string() << '\n';
            return UNUSABLE;
        }
    }
    shell::TraceWriter trace(options->Trace ? &traceFile : nullptr);

    shell::PlayerSetup setup;
    setup.DataDir = dataDir;
    setup.Seed = options->Seed;
    setup.ConfiguredServer = std::move(configured);
    setup.ServerUrl = options->Server;
    // The address from the environment file replaces the one from --server when both are present.
    if (serverEnv) {
        setup.ServerUrl = serverEnv->BaseUrl;
        setup.ServerUser = serverEnv->User;
        setup.ServerPassword = serverEnv->AppPassword;
    }
    setup.ScreensDir = options->Screens;
    setup.Report = &std::cout;
    setup.ScenarioName = name;
    // Set inside the inner scope, which ends the player before the trace file is checked.
    int code;
    {
        shell::Player player(scenario, setup, trace);
        code = player.Run();
    }
    // A file stream stays failed after a bad write, so this one check covers the earlier ones, and
    // it overrides the code of the run.
    if (options->Trace && !traceFile) {
        std::cerr << "ravok-sim: writing the trace " << options->Trace->string() << " failed\n";
        return UNUSABLE;
    }
    return code;
}
