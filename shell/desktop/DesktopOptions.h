// The command line of ravok-desktop:
//   ravok-desktop [--data-dir DIR] [--device FILE] [--config FILE] [--at LAT,LON] [--scale F]
//                 [--camera FILE] [--frames N]
// --help and --version are answered before these are read (shell/common/ProgramOptions.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocationMovement.h"

namespace shell {

struct DesktopOptions {
    // Where the simulated player stands when no --at is given: the centre of São Paulo, the
    // first destination of the local event server's demo data and the demo scenario's place.
    static constexpr engine::GeoPoint DEFAULT_AT{-23.5505, -46.6333, 0};
    static constexpr float MAX_SCALE = 4.0f;
    static constexpr int64_t MAX_FRAMES = 1'000'000'000;

    std::optional<std::filesystem::path> DataDir;  // the desktop's data folder when absent
    std::optional<std::filesystem::path> Device;   // $RAVOK_DEVICE_PROFILE or the default
    std::optional<std::filesystem::path> Config;   // the default server config file
    engine::GeoPoint At = DEFAULT_AT;
    std::optional<float> Scale;  // window pixels per screen pixel; fitted to the desktop
    // The back camera: a recording (Y4M video, picture folder, picture) or a webcam device;
    // the simulated picture when absent.
    std::optional<std::filesystem::path> Camera;
    std::optional<int64_t> Frames;  // run that many frames and quit (smoke tests)
};

// Reads the arguments (without the program name); on a mistake sets error and returns nothing.
std::optional<DesktopOptions> ParseDesktopCommandLine(const std::vector<std::string>& args,
                                                      std::string& error);
// The usage text with the key map.
const char* DesktopUsage();

}  // namespace shell
