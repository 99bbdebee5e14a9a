/*
 * Turns the command line of the desktop program into a DesktopOptions and holds its usage text.
 * ParseDesktopCommandLine lets ReadArguments split the arguments into name and value pairs, then
 * checks and stores them one by one over the struct's defaults. The first bad value ends the
 * reading with a message in error and no options, so a caller never gets a half-filled result.
 */
#include "shell/desktop/DesktopOptions.h"

#include "shell/common/ProgramOptions.h"

namespace shell {

// The numbers in this text are written by hand. The start position, the largest scale and the
// walking speed repeat DEFAULT_AT, MAX_SCALE and ArrowWalk::METRES_PER_SECOND, so a change to one
// of those must be made here as well.
const char* DesktopUsage() {
    return "usage: ravok-desktop [--data-dir DIR] [--device FILE] [--config FILE] [--at LAT,LON]\n"
           "                     [--scale F] [--camera FILE] [--frames N]\n"
           "  --data-dir DIR  persistent data folder (default: the game's data folder)\n"
           "  --device FILE   device profile (default: $RAVOK_DEVICE_PROFILE, else a desktop)\n"
           "  --config FILE   event server config (default: ~/.config/ravok/server.json)\n"
           "  --at LAT,LON    where the simulated player starts (default -23.5505,-46.6333)\n"
           "  --scale F       window pixels per screen pixel, above 0 and at most 4\n"
           "                  (default: the window fits the desktop, at most 900 pixels tall)\n"
           "  --camera FILE   the phone's back camera: a Y4M video, a folder of pictures or a\n"
           "                  picture (played at its rate, looping), or a webcam (/dev/video0);\n"
           "                  the cave's image targets are then found in its picture\n"
           "                  (default: a simulated picture; keys 1 to 4 show the targets)\n"
           "  --frames N      run N frames and quit (smoke tests)\n"
           "  --help, --version  this text, or the version\n"
           "device identifier (for the event server's allow-list): DESKTOP-0000, or the\n"
           "  device profile's unique_id\n"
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
    // A name added here also needs its own branch in the loop below, since the last branch takes
    // whatever the others leave.
    const OptionNames names{
        {"--data-dir", "--device", "--config", "--at", "--scale", "--camera", "--frames"},
        {},
        false};
    std::optional<std::vector<Argument>> read = ReadArguments(args, names, error);
    if (!read) return std::nullopt;
    DesktopOptions options;
    for (const auto& [name, value] : *read) {
        if (name == "--data-dir") {
            // With an error_code the filesystem calls report failure through it instead of
            // throwing. A path that doesn't exist yet is accepted; one that exists as something
            // other than a folder is refused.
            std::error_code failure;
            std::filesystem::path dir(value);
            if (std::filesystem::exists(dir, failure) &&
                !std::filesystem::is_directory(dir, failure)) {
                error = "--data-dir " + value + " is not a folder";
                return std::nullopt;
            }
            options.DataDir = dir;
        } else if (name == "--device") {
            // Device, config and camera paths are stored unchecked, so a missing file isn't
            // noticed at this point.
            options.Device = value;
        } else if (name == "--config") {
            options.Config = value;
        } else if (name == "--camera") {
            options.Camera = value;
        } else if (name == "--at") {
            std::optional<Coordinates> at = ReadCoordinates(value);
            if (!at) {
                error = CoordinatesError(name, value);
                return std::nullopt;
            }
            options.At = engine::GeoPoint{at->Latitude, at->Longitude, 0};
        } else if (name == "--scale") {
            std::optional<float> scale = ReadNumber<float>(value);
            // Zero is refused and exactly 4 is accepted. The message spells out the 4 by hand,
            // unlike the one for --frames, which is built from its constant.
            if (!scale || *scale <= 0 || *scale > DesktopOptions::MAX_SCALE) {
                error = "--scale wants a number above 0 and at most 4, not '" + value + "'";
                return std::nullopt;
            }
            options.Scale = *scale;
        } else {
            // This is --frames, the one name of the list not handled above. Text that isn't a
            // number, 0 and anything over MAX_FRAMES are refused, while 1 is the smallest run.
            std::optional<int64_t> frames = ReadNumber<int64_t>(value);
            if (!frames || *frames < 1 || *frames > DesktopOptions::MAX_FRAMES) {
                error = "--frames wants a whole number from 1 to " +
                        std::to_string(DesktopOptions::MAX_FRAMES) + ", not '" + value + "'";
                return std::nullopt;
            }
            options.Frames = *frames;
        }
    }
    return options;
}

}  // namespace shell
