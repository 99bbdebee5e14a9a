/*
 * Turns scenario text into a Scenario. ParseScenario parses the JSON, then takes the top-level
 * keys in a fixed order and hands the larger ones to a reader each, which fills its part of the
 * World; a key left out keeps the World's default. The order matters: the device comes before the
 * network, which overrides its reachability, and the steps come last because they are checked
 * against the final screen size and debug log flag.
 */
#include "shell/sim/Scenario.h"

#include <limits>

#include "engine/core/JsonText.h"
#include "engine/platform/DeviceProfile.h"
#include "game/server/ServerConfig.h"

namespace shell {

namespace {

// Lays the scenario's keys over the default profile and checks the merged whole, so a scenario may
// name just the keys it changes.
engine::DeviceInfo ReadDevice(const Field& field) {
    if (!field.IsObject()) field.Refuse("expected an object (a device profile)");
    nlohmann::json profile = DefaultDeviceProfile();
    // A given key replaces the default value whole: a "screen" array is not merged number by
    // number.
    for (auto& [key, value] : field.Json().items())
        profile[key] = nlohmann::json::parse(value.dump());
    engine::DeviceProfileResult device = engine::DeviceProfile::FromJson(profile);
    if (!device) {
        // The profile's message reads "device profile: field: what is wrong".
        std::string_view message = device.Error;
        if (message.starts_with("device profile: ")) message.remove_prefix(16);
        // Splits "dpi: reason" at the first colon: with the field at "device", the error's place
        // becomes "device.dpi" and its text "reason". A message without a colon is reported
        // against the device as a whole.
        size_t colon = message.find(": ");
        if (colon == std::string::npos) field.Refuse(std::string(message));
        throw ScenarioError(field.Where() + "." + std::string(message.substr(0, colon)),
                            std::string(message.substr(colon + 2)));
    }
    return *device.Device;
}

void ReadClock(const Field& field, World& world) {
    field.ExpectObject({"start", "step"});
    if (field.Has("start")) {
        world.ClockStart = engine::LocalDateTime::Parse(field["start"].Text());
        if (!world.ClockStart)
            field["start"].Refuse("expected a local date and time such as \"2026-12-23T10:00:00\"");
    }
    // The lower bound keeps the step above zero, since steps divide their seconds by it to count
    // frames: at 0.02, a wait of 1 second runs 50 frames.
    if (field.Has("step")) world.ClockStep = field["step"].NumberIn(0.001, 1);
}

void ReadLocation(const Field& field, LocationWorld& location) {
    field.ExpectObject({"enabled", "start_delay", "at", "accuracy"});
    if (field.Has("enabled")) location.Enabled = field["enabled"].Bool();
    if (field.Has("start_delay")) location.StartDelay = field["start_delay"].NumberIn(0, 3600);
    if (field.Has("at")) {
        Field at = field["at"];
        at.ExpectArray(2, "[latitude, longitude] in degrees");
        location.At = {at[0].NumberIn(-90, 90), at[1].NumberIn(-180, 180), 0};
    }
    if (field.Has("accuracy")) {
        Field pair = field["accuracy"];
        pair.ExpectArray(2, "[horizontal, vertical] in metres");
        location.HorizontalAccuracy = static_cast<float>(pair[0].NumberIn(0, 100000));
        location.VerticalAccuracy = static_cast<float>(pair[1].NumberIn(0, 100000));
    }
}

// Members the scenario leaves out stay empty rather than becoming empty texts, so "not given" can
// still be told from "given".
ServerWorld ReadServer(const Field& field) {
    field.ExpectObject({"url", "user", "app_password"});
    ServerWorld server;
    if (field.Has("url")) {
        server.Url = field["url"].Text();
        if (std::string problem = game::ServerConfig::CheckBaseUrl(*server.Url); !problem.empty())
            field["url"].Refuse(problem);
    }
    if (field.Has("user")) server.User = field["user"].Text();
    if (field.Has("app_password")) server.AppPassword = field["app_password"].Text();
    return server;
}

void ReadSettings(const Field& field, std::vector<SettingEntry>& settings) {
    if (!field.IsObject()) field.Refuse("expected an object of keys and values");
    for (auto& [key, member] : field.Json().items()) {
        Field value = field[key];
        if (key.empty()) field.Refuse("a settings key may not be empty");
        // The JSON type decides the stored type: "5" stays a text, 5 becomes an int. A fraction,
        // true or null is refused below.
        if (value.Json().is_string()) {
            settings.push_back({key, value.Text()});
            continue;
        }
        if (!value.Json().is_number_integer()) value.Refuse("expected a text or a whole number");
        // Read in the wider type first, so that 2147483648 is refused instead of wrapping when
        // cast to int.
        long long number = value.Integer();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            value.Refuse("the store holds 32-bit integers");
        settings.push_back({key, static_cast<int>(number)});
    }
}

}  // namespace

// ParseScenario uses the result of reading this profile without checking it, so FromJson must
// accept any value changed here.
nlohmann::json DefaultDeviceProfile() {
    return {{"platform", "Android"},  {"model", "SM-A505G"},
            {"gpu", "Mali-G72"},      {"memory_mb", 4096},
            {"screen", {1080, 1920}}, {"dpi", 420},
            {"gyroscope", true},      {"unique_id", "SIM-DEVICE-0001"},
            {"locale", "pt-BR"},      {"fusion_provider", 2}};
}

engine::FacebookProfile ReadFacebook(const Field& field) {
    engine::FacebookProfileResult read = engine::FacebookProfile::FromJson(field.Json());
    if (!read) field.Refuse(read.Error);
    return *read.Profile;
}

Scenario ParseScenario(std::string_view text) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // parse_error derives from Json::exception, so it has to be caught before the general
        // handler.
        throw ScenarioError("", std::string("not valid JSON (") + error.what() + ")");
    } catch (const Json::exception&) {
        // The text is read a second time only for the field and message that describe the problem;
        // the parsed result is dropped.
        engine::JsonTextError problem;
        engine::ParseJsonText(text, problem);
        throw ScenarioError(problem.Field, problem.Message);
    }
    Field root(document, "");
    root.ExpectObject({"name", "seed", "device", "clock", "network", "server", "location",
                       "settings", "facebook", "debug_log", "camera", "steps"});
    Scenario scenario;
    World& world = scenario.Start;
    world.Device = *engine::DeviceProfile::FromJson(DefaultDeviceProfile()).Device;
    if (root.Has("name")) world.Name = root["name"].Text();
    if (root.Has("seed")) {
        // Signed and wider than the seed, so -1 is refused rather than turned into 4294967295.
        long long seed = root["seed"].Integer();
        if (seed < 0 || seed > std::numeric_limits<uint32_t>::max())
            root["seed"].Refuse("expected a whole number from 0 to 4294967295");
        world.Seed = static_cast<uint32_t>(seed);
    }
    if (root.Has("device")) world.Device = ReadDevice(root["device"]);
    if (root.Has("clock")) ReadClock(root["clock"], world);
    if (root.Has("network")) {
        // An explicit "network" wins over whatever reachability the device profile gave.
        world.Network = root["network"].Bool();
        world.Device.Reachability = world.Network
                                        ? engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA
                                        : engine::NetworkReachability::NOT_REACHABLE;
    }
    // Derived back from the device so the two agree: with no "network" key and an unreachable
    // device, this becomes false despite the default of true.
    world.Network = world.Device.Reachability != engine::NetworkReachability::NOT_REACHABLE;
    if (root.Has("server")) world.Server = ReadServer(root["server"]);
    if (root.Has("location")) ReadLocation(root["location"], world.Location);
    if (root.Has("settings")) ReadSettings(root["settings"], world.Settings);
    if (root.Has("facebook")) world.Facebook = ReadFacebook(root["facebook"]);
    if (root.Has("debug_log")) world.DebugLog = root["debug_log"].Bool();
    if (root.Has("camera")) {
        const std::string file = root["camera"].Text();
        if (file.empty()) root["camera"].Refuse("expected a video or picture file");
        world.Camera = file;
    }

    if (root.Has("steps")) {
        Field steps = root["steps"];
        if (!steps.Json().is_array()) steps.Refuse("expected an array of steps");
        // With the default 1080 by 1920 screen, a step's pixel may have x up to 1080 and y up to
        // 1920; a "device" with another screen moves those limits.
        ScenarioContext context{world.DebugLog, world.Device.ScreenWidth,
                                world.Device.ScreenHeight};
        for (size_t i = 0; i < steps.Json().size(); ++i)
            scenario.Steps.push_back(ParseStep(steps[i], context));
    }
    return scenario;
}

}  // namespace shell
