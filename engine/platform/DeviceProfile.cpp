/*
 * Turns a device profile into a DeviceInfo, or into a message saying why it was refused. The
 * command line or the environment names a file, LoadFile reads its text, Parse makes JSON of it
 * and FromJson fills the fields; each stage can also be called by itself. The field readers throw
 * FieldError at the first bad value and FromJson turns that into a result, so a refused profile
 * never yields a half-filled device. Reading changes nothing for the run until Install is called.
 */
#include "engine/platform/DeviceProfile.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Services.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown only inside this file, to stop reading at the first bad field.
struct FieldError {
    std::string Message;
};

// Being noreturn lets the readers that end in a call to it go without a return value.
[[noreturn]] void Refuse(std::string_view field, std::string_view what) {
    throw FieldError{std::string(field) + ": " + std::string(what)};
}

std::string ReadText(const json& value, std::string_view field) {
    if (!value.is_string()) Refuse(field, "expected a text");
    return value.get<std::string>();
}

bool ReadBool(const json& value, std::string_view field) {
    if (!value.is_boolean()) Refuse(field, "expected true or false");
    return value.get<bool>();
}

// The largest screen side a profile may give, in pixels: every off-screen picture of a run is
// the screen's size, so a larger one would only ask for gigabytes.
constexpr int MAX_SCREEN_SIDE = 16384;

// Reads a whole number from minimum to maximum, both included. A number written with a fraction,
// such as 8.0, is refused, because JSON holds it as a floating-point value.
int ReadInt(const json& value, std::string_view field, int minimum,
            int maximum = std::numeric_limits<int>::max()) {
    if (!value.is_number_integer()) Refuse(field, "expected a whole number");
    constexpr int64_t LARGEST = std::numeric_limits<int>::max();
    // Unsigned values are compared before the conversion to int64_t: one above that type's range
    // would turn negative there and be reported as too small instead of too large.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(LARGEST))
        Refuse(field, "number too large");
    int64_t v = value.get<int64_t>();
    if (v > LARGEST) Refuse(field, "number too large");
    if (v < minimum) Refuse(field, "must be at least " + std::to_string(minimum));
    if (v > maximum) Refuse(field, "must be at most " + std::to_string(maximum));
    return static_cast<int>(v);
}

// Matches against PlatformName itself, so the accepted spellings are the platform's own names,
// upper and lower case included: "android" is refused.
RuntimePlatform ReadPlatform(const json& value) {
    std::string name = ReadText(value, "platform");
    for (RuntimePlatform p :
         {RuntimePlatform::ANDROID, RuntimePlatform::IPHONE, RuntimePlatform::LINUX_PLAYER})
        if (name == PlatformName(p)) return p;
    Refuse("platform", "unknown platform \"" + name + "\" (expected Android, iPhone or Linux)");
}

// Takes a plain boolean as a short form: true means the same as "wifi" and false the same as
// "none".
NetworkReachability ReadNetwork(const json& value) {
    if (value.is_boolean())
        return value.get<bool>() ? NetworkReachability::REACHABLE_VIA_LOCAL_AREA
                                 : NetworkReachability::NOT_REACHABLE;
    if (value.is_string()) {
        std::string name = value.get<std::string>();
        if (name == "none") return NetworkReachability::NOT_REACHABLE;
        if (name == "carrier") return NetworkReachability::REACHABLE_VIA_CARRIER;
        if (name == "wifi") return NetworkReachability::REACHABLE_VIA_LOCAL_AREA;
    }
    Refuse("network", "expected true, false, \"none\", \"carrier\" or \"wifi\"");
}

// The sides are named by index, so [0, 1920] is refused with "screen[0]: must be at least 1".
void ReadScreen(const json& value, DeviceInfo& device) {
    if (!value.is_array() || value.size() != 2)
        Refuse("screen", "expected [width, height] in pixels");
    device.ScreenWidth = ReadInt(value[0], "screen[0]", 1, MAX_SCREEN_SIDE);
    device.ScreenHeight = ReadInt(value[1], "screen[1]", 1, MAX_SCREEN_SIDE);
}

// Starts from the defaults and overwrites only the keys present. An unknown key is refused, so a
// misspelt one cannot pass as an absent one and silently leave its default in place.
DeviceInfo Read(const json& profile) {
    if (!profile.is_object()) Refuse("device", "the profile must be a JSON object");
    DeviceInfo device;
    for (auto& [key, value] : profile.items()) {
        if (key == "platform")
            device.Platform = ReadPlatform(value);
        else if (key == "model")
            device.Model = ReadText(value, key);
        else if (key == "gpu")
            device.GraphicsDeviceName = ReadText(value, key);
        else if (key == "memory_mb")
            device.SystemMemorySize = ReadInt(value, key, 0);
        else if (key == "screen")
            ReadScreen(value, device);
        else if (key == "dpi") {
            if (!value.is_number()) Refuse(key, "expected a number (0: not reported)");
            double dpi = value.get<double>();
            if (dpi < 0) Refuse(key, "must be at least 0");
            device.Dpi = static_cast<float>(dpi);
        } else if (key == "gyroscope")
            device.SupportsGyroscope = ReadBool(value, key);
        else if (key == "unique_id")
            device.UniqueIdentifier = ReadText(value, key);
        else if (key == "locale")
            device.Locale = ReadText(value, key);
        else if (key == "fusion_provider")
            device.FusionProvider = ReadInt(value, key, 0);
        else if (key == "camera_fov") {
            if (!value.is_number()) Refuse(key, "expected a number of degrees");
            const double degrees = value.get<double>();
            // The range is tested as a negated whole so that a NaN, for which both comparisons are
            // false, is refused too.
            if (!(degrees >= 10 && degrees <= 150)) Refuse(key, "must be 10 to 150 degrees");
            device.CameraFieldOfView = static_cast<float>(degrees);
        } else if (key == "max_texture_size")
            device.MaxTextureSize = ReadInt(value, key, 1);
        else if (key == "network")
            device.Reachability = ReadNetwork(value);
        else
            Refuse(key, "unknown key");
    }
    return device;
}

DeviceProfileResult Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

DeviceProfileResult DeviceProfile::FromJson(const nlohmann::json& profile) {
    try {
        return {Read(profile), ""};
    } catch (const FieldError& e) {
        return Refused("device profile: " + e.Message);
    }
}

DeviceProfileResult DeviceProfile::Parse(std::string_view text) {
    JsonTextError problem;
    std::optional<json> profile = ParseJsonText(text, problem);
    // A number the parser cannot hold is told apart from broken syntax, so that the message can
    // name the field; with no field known it says "device".
    if (!profile && problem.OutOfRange)
        return Refused("device profile: " + (problem.Field.empty() ? "device" : problem.Field) +
                       ": number out of range");
    if (!profile) return Refused("device profile: not valid JSON");
    return FromJson(*profile);
}

DeviceProfileResult DeviceProfile::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refused(file.string() + ": cannot read the device profile");
    std::stringstream text;
    text << in.rdbuf();
    DeviceProfileResult result = Parse(text.str());
    // Puts the path before the message already built, as in "phone.json: device profile:
    // screen[0]: must be at least 1". The unreadable-file answer above returns earlier because it
    // already carries the path.
    if (!result) result.Error = file.string() + ": " + result.Error;
    return result;
}

// The first --device decides: its result is returned even when it is a refusal, without falling
// back to the environment or the default.
DeviceProfileResult DeviceProfile::FromCommandLine(int argc, const char* const argv[]) {
    const std::string option = OPTION;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == option) {
            if (i + 1 >= argc) return Refused(option + ": expected the path of a device profile");
            return LoadFile(argv[i + 1]);
        }
        // For "--device=phone.json" the option is 8 characters long, so the path starts at index
        // 9, just after the equals sign.
        if (arg.starts_with(option + "="))
            return LoadFile(std::string(arg.substr(option.size() + 1)));
    }
    // A variable that is set but empty counts as unset and leads to the desktop default.
    if (const char* path = std::getenv(ENV_VARIABLE); path && *path) return LoadFile(path);
    return {DeviceInfo{}, ""};
}

DeviceInfo& DeviceProfile::Install(DeviceInfo device) {
    return Services::Set(std::make_unique<DeviceInfo>(std::move(device)));
}

}  // namespace engine
