// ravok-track: runs the game's image-target tracker over camera frames given as files, in
// order, as a camera would deliver them, and prints one JSON line a frame: its number, the
// milliseconds the tracker took and every target it holds, with the reference picture's
// corners in frame pixels (top-left, top-right, bottom-right, bottom-left).

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/CameraFrameFile.h"
#include "engine/platform/TargetDataset.h"
#include "engine/vision/InlineTracking.h"
#include "shell/common/ProgramOptions.h"

namespace {

using namespace engine::vision;

// Plays picture and video files through the tracker and prints what it holds after each frame.
// main loads the dataset pictures into one shared TargetDatabase, pulls frames one by one from a
// CameraFrameFile per argument, hands each to InlineTracking::Track and prints the line FrameLine
// makes of the states. Tracker and frame number carry on from file to file, so several files act
// as one sequence; --stills replaces the tracker for each frame instead. Errors go to stderr,
// apart from the JSON on stdout.
constexpr std::string_view PROGRAM = "ravok-track";

const char* Usage() {
    return "usage: ravok-track --dataset DIR [--stills] [--fov DEGREES] FRAME...\n"
           "  DIR      the AR dataset folder (RavokDatabase.xml and each target's <name>.png)\n"
           "  FRAME    a PNG or JPEG picture, a Y4M video or a folder of pictures (name order)\n"
           "  --stills search each frame on its own, as if the camera had just opened\n"
           "  --fov    the camera's field of view across its long side (default 62)\n"
           "prints one JSON line a frame: {\"frame\": N, \"ms\": T, \"targets\": [{\"name\": ...,\n"
           "\"status\": \"DETECTED\"|\"TRACKED\"|\"EXTENDED_TRACKED\", \"corners\": [[x, y], "
           "...]}]},\n"
           "corners in frame pixels: the reference picture's top-left, top-right, bottom-right,\n"
           "bottom-left\n"
           "exit status: 0 done, 1 the dataset or a frame cannot be read, 2 bad arguments\n";
}

// Keeps two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
double Rounded(double v) { return std::round(v * 100.0) / 100.0; }

nlohmann::json FrameLine(int number, double ms, const TargetDatabase& database,
                         const std::vector<TargetState>& states) {
    // Made as an array from the start so that a frame without targets prints [] and not null.
    nlohmann::json targets = nlohmann::json::array();
    for (const TargetState& s : states) {
        if (s.Status == TrackingStatus::NO_POSE) continue;
        nlohmann::json corners = nlohmann::json::array();
        for (const Point2& c : s.Corners) corners.push_back({Rounded(c.X), Rounded(c.Y)});
        // Target is an index into the database's list, so database must be the one the tracker was
        // built with.
        targets.push_back({{"name", database.Targets()[static_cast<std::size_t>(s.Target)].Name},
                           {"status", TrackingStatusName(s.Status)},
                           {"corners", corners}});
    }
    // nlohmann::json sorts object keys by name, so a target prints corners before name and status;
    // readers should go by key, not position.
    return {{"frame", number}, {"ms", Rounded(ms)}, {"targets", targets}};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, Usage(), args, std::cout))
        return *answered;
    std::string error;
    const std::optional<std::vector<shell::Argument>> read =
        shell::ReadArguments(args, {{"--dataset", "--fov"}, {"--stills"}, true}, error);
    std::string dataset;
    bool stills = false;
    // The default comes from CameraModel, while the usage text spells out 62; change the two
    // together.
    float fov = CameraModel{}.FieldOfViewDegrees;
    std::vector<std::filesystem::path> files;
    if (read) {
        for (const shell::Argument& a : *read) {
            if (a.Name == "--dataset")
                dataset = a.Value;
            else if (a.Name == "--stills")
                stills = true;
            else if (a.Name == "--fov") {
                const std::optional<float> value = shell::ReadNumber<float>(a.Value);
                // Both limits are excluded: 1 and 179 are refused, 1.5 is accepted.
                if (!value || *value <= 1 || *value >= 179)
                    error = "--fov wants degrees between 1 and 179";
                else
                    fov = *value;
            } else
                files.emplace_back(a.Value);
        }
        // The checks run only while error is empty, so a bad --fov is reported ahead of a missing
        // dataset or frame.
        if (error.empty() && dataset.empty()) error = "no --dataset DIR given";
        if (error.empty() && files.empty()) error = "no FRAME given";
    }
    if (!read || !error.empty()) return shell::RefuseArguments(PROGRAM, error, std::cerr);

    std::optional<std::vector<TargetPicture>> pictures =
        engine::LoadDatasetPictures(dataset, error);
    if (!pictures) {
        std::cerr << "ravok-track: " << error << "\n";
        return 1;
    }
    // Shared, so that each new tracker under --stills reuses the pictures without loading them
    // again.
    const auto database = std::make_shared<const TargetDatabase>(std::move(*pictures));

    // Lives outside the file loop; made inside it, the tracker would forget its targets at every
    // new file.
    std::unique_ptr<InlineTracking> tracking;
    CameraModel camera;
    camera.FieldOfViewDegrees = fov;
    int number = 0;
    for (const std::filesystem::path& file : files) {
        engine::CameraFrameFile frames(file);
        // Next gives nothing both at the end and on a failure; Ok() after the loop tells the two
        // apart.
        while (std::optional<GreyImage> frame = frames.Next()) {
            // A camera just opened for each still; the tracker itself starts again when the
            // frames change size.
            if (stills || !tracking) {
                // The camera takes its size from the first frame, or from each frame under
                // --stills, as no size is known before one is read.
                camera.Width = frame->Width;
                camera.Height = frame->Height;
                tracking = std::make_unique<InlineTracking>(database, camera);
            }
            // The frame's time comes from its number, not from the clock, so slow tracking does
            // not stretch it: frame 60 at rate 30 is at 2 seconds.
            const double seconds = number / frames.Rate();
            // Only Track is timed; reading the frame and printing the line stay outside.
            const auto start = std::chrono::steady_clock::now();
            const std::vector<TargetState>& states = tracking->Track(*frame, seconds);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            std::cout << FrameLine(number, ms, *database, states).dump() << "\n";
            ++number;
        }
        if (!frames.Ok()) {
            // Pushes out the lines of the frames already tracked before the error message appears.
            std::cout.flush();
            std::cerr << "ravok-track: " << frames.Error() << "\n";
            return 1;
        }
    }
    return 0;
}
