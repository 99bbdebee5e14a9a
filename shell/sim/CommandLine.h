// The command line of ravok-sim:
//   ravok-sim SCENARIO.json [--data-dir DIR] [--trace FILE] [--screens DIR]
//             [--server URL | --server-env FILE] [--seed N] [--keep-data]
// --help and --version are answered before these are read (shell/common/ProgramOptions.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct SimOptions {
    std::filesystem::path Scenario;
    std::optional<std::filesystem::path> DataDir;  // a fresh temporary folder when absent
    std::optional<std::filesystem::path> Trace;
    std::optional<std::filesystem::path> Screens;
    std::optional<std::string> Server;
    std::optional<std::filesystem::path> ServerEnv;
    std::optional<uint32_t> Seed;
    bool KeepData = false;
};

// Reads the arguments (without the program name); on a mistake sets error and returns nothing.
std::optional<SimOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);
// The usage text.
const char* SimUsage();

}  // namespace shell
