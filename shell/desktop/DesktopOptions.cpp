#include "shell/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace shell {

namespace {

// The whole text as a finite number, or nothing.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<engine::GeoPoint> Position(std::string_view text) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::optional<double> latitude = Number<double>(text.substr(0, comma));
    std::optional<double> longitude = Number<double>(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return engine::GeoPoint{*latitude, *longitude, 0};
}

}  // namespace

const char* DesktopUsage() {
    return "usage: ravok-desktop [--data-dir DIR] [--device FILE] [--config FILE] [--at LAT,LON]\n"
           "                     [--scale F] [--frames N]\n"
           "  --data-dir DIR  persistent data folder (default: the game's data folder)\n"
           "  --device FILE   device profile (default: $RAVOK_DEVICE_PROFILE, else a desktop)\n"
           "  --config FILE   event server config (default: ~/.config/ravok/server.json)\n"
           "  --at LAT,LON    where the simulated player starts (default -23.5505,-46.6333)\n"
           "  --scale F       window pixels per screen pixel, above 0 and at most 4\n"
           "                  (default: the window fits the desktop, at most 900 pixels tall)\n"
           "  --frames N      run N frames and quit (smoke tests)\n"
           "keys and mouse:\n"
           "  left button     one finger; with Ctrl two fingers pinching around the screen's\n"
           "                  centre, with Shift twisting, with both free\n"
           "  right button    drag to turn the phone: the AR views follow, as when aiming it\n"
           "  Escape          the phone's back key\n"
           "  typing          text for the focused input field; Backspace, Return\n"
           "  arrow keys      walk north, south, west, east at 1.4 m/s while held\n"
           "  1 to 4          the cave's image targets in and out of view\n"
           "  N               network on or off\n"
           "  F12             screenshot into the data folder's Screenshots/\n"
           "exit status: 0 closed, 1 a file or folder cannot be used (or --frames ended before\n"
           "the game's first state), 2 bad arguments or no display\n";
}

std::optional<DesktopOptions> ParseDesktopCommandLine(const std::vector<std::string>& args,
                                                      std::string& error) {
    DesktopOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--help" || name == "-h") {
            options.Help = true;
            return options;
        }
        std::optional<std::string> value;
        if (size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name != "--data-dir" && name != "--device" && name != "--config" && name != "--at" &&
            name != "--scale" && name != "--frames") {
            error = "unknown argument '" + args[i] + "'";
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (value->empty()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        if (name == "--data-dir") {
            std::error_code failure;
            std::filesystem::path dir(*value);
            if (std::filesystem::exists(dir, failure) &&
                !std::filesystem::is_directory(dir, failure)) {
                error = "--data-dir " + *value + " is not a folder";
                return std::nullopt;
            }
            options.DataDir = dir;
        } else if (name == "--device") {
            options.Device = *value;
        } else if (name == "--config") {
            options.Config = *value;
        } else if (name == "--at") {
            std::optional<engine::GeoPoint> at = Position(*value);
            if (!at) {
                error =
                    "--at wants LAT,LON in degrees (latitude -90 to 90, longitude -180 to "
                    "180), not '" +
                    *value + "'";
                return std::nullopt;
            }
            options.At = *at;
        } else if (name == "--scale") {
            std::optional<float> scale = Number<float>(*value);
            if (!scale || *scale <= 0 || *scale > DesktopOptions::MAX_SCALE) {
                error = "--scale wants a number above 0 and at most 4, not '" + *value + "'";
                return std::nullopt;
            }
            options.Scale = *scale;
        } else {
            std::optional<int64_t> frames = Number<int64_t>(*value);
            if (!frames || *frames < 1 || *frames > DesktopOptions::MAX_FRAMES) {
                error = "--frames wants a whole number from 1 to " +
                        std::to_string(DesktopOptions::MAX_FRAMES) + ", not '" + *value + "'";
                return std::nullopt;
            }
            options.Frames = *frames;
        }
    }
    return options;
}

}  // namespace shell
