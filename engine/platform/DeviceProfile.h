// Device profiles: the JSON (a file, or the "device" object of a scenario) that says which
// phone a desktop run pretends to be. Every key is optional; absent keys keep the DeviceInfo
// defaults. A malformed profile is refused with a message that names the field.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DeviceInfo.h"

namespace engine {

// The device a profile describes, or why the profile was refused.
struct DeviceProfileResult {
    std::optional<DeviceInfo> Device;
    std::string Error;  // empty when Device is set

    explicit operator bool() const { return Device.has_value(); }
};

class DeviceProfile {
public:
    // Environment variable naming a profile file when the command line names none.
    static constexpr const char* ENV_VARIABLE = "RAVOK_DEVICE_PROFILE";
    // Command-line option naming a profile file: "--device FILE" or "--device=FILE".
    static constexpr const char* OPTION = "--device";

    // Reads a profile object with the keys platform, model, gpu, memory_mb, screen [w, h],
    // dpi, gyroscope, unique_id, locale, fusion_provider, camera_fov (the back camera's field
    // of view across its picture's long side, degrees), max_texture_size and network.
    static DeviceProfileResult FromJson(const nlohmann::json& profile);
    // Parses profile text; bad JSON is refused.
    static DeviceProfileResult Parse(std::string_view text);
    // Reads a profile file; the error starts with the file's path.
    static DeviceProfileResult LoadFile(const std::filesystem::path& file);
    // The profile named on the command line, else by RAVOK_DEVICE_PROFILE, else the desktop
    // default.
    static DeviceProfileResult FromCommandLine(int argc, const char* const argv[]);
    // Makes device the run's device information (what Device() returns from now on).
    static DeviceInfo& Install(DeviceInfo device);
};

}  // namespace engine
