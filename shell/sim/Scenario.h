// A scenario file read and checked as a whole: the world the game starts in and its steps.
// Reading refuses the first mistake with a ScenarioError that names the place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/WallClock.h"
#include "engine/platform/FacebookSimulator.h"
#include "engine/platform/LocationMovement.h"
#include "shell/sim/Field.h"
#include "shell/sim/Step.h"

namespace shell {

struct LocationWorld {
    bool Enabled = true;
    double StartDelay = 0;  // the service is already running when the game asks
    engine::GeoPoint At;
    float HorizontalAccuracy = 5;
    float VerticalAccuracy = 8;
};

struct SettingEntry {
    std::string Key;
    std::variant<std::string, int> Value;
};

// The event server the scenario names; what it leaves out comes from the configured one.
struct ServerWorld {
    std::optional<std::string> Url;
    std::optional<std::string> User;
    std::optional<std::string> AppPassword;
};

struct World {
    std::string Name;
    std::optional<uint32_t> Seed;
    engine::DeviceInfo Device;
    std::optional<engine::LocalDateTime> ClockStart;  // the real time now when absent
    double ClockStep = 0.02;
    bool Network = true;
    LocationWorld Location;
    std::optional<ServerWorld> Server;
    std::vector<SettingEntry> Settings;  // written in file order
    engine::FacebookProfile Facebook;    // a login the player cancels unless the scenario says
    bool DebugLog = false;
    // The back camera's recording, as the file names it (the headless player resolves it
    // against the scenario's folder); the simulated picture when absent.
    std::optional<std::filesystem::path> Camera;
};

struct Scenario {
    World Start;
    std::vector<ParsedStep> Steps;
};

// The device a scenario gets for keys it leaves out: a mid-range Android phone.
nlohmann::json DefaultDeviceProfile();

// Reads a Facebook profile ({"login": "ok" | "cancel" | "error" | "init_fail", "first_name",
// "last_name", "email"}); refuses a malformed one naming the field.
engine::FacebookProfile ReadFacebook(const Field& field);

// Reads scenario text; throws ScenarioError.
Scenario ParseScenario(std::string_view text);

}  // namespace shell
