// ravok-testset: writes a few of the generated test set's frames as files, for what plays
// files rather than calling the generator (the tracking tool's test, a fake camera):
//   OUTDIR/<kind>-<target>.y4m        a sequence at 30 frames a second (handheld, walkin,
//                                     fastpan) of the first target, and room.y4m with none
//   OUTDIR/<kind>-<target>.truth.jsonl  its true corners, one line a frame ({"frame", "corners"})
//   OUTDIR/still-<target>.png, OUTDIR/still-none.png   one frame with the target, one without
//   OUTDIR/dataset.tsv, OUTDIR/<target>.pgm   the dataset's targets (name, printed width and
//                                     height in metres, picture file) and grey reference
//                                     pictures, for programs that read no XML or PNG (the
//                                     tracker's WebAssembly benchmark)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "SyntheticScenes.h"
#include "engine/platform/TargetDataset.h"
#include "engine/render/Texture.h"
#include "shell/common/ProgramOptions.h"

namespace {

constexpr std::string_view PROGRAM = "ravok-testset";
// Two seconds for each sequence at the files' 30 frames a second. The room clip takes its length
// from its own list of shots instead.
constexpr int FRAMES = 60;

// Grey goes through RGBA because the encoder belongs to the texture class. An encoding that comes
// back empty is tested on its own: writing zero bytes leaves the stream good, so the stream alone
// would report success.
bool WritePng(const std::filesystem::path& file, const engine::vision::GreyImage& grey) {
    // Starting every byte at 255 leaves alpha opaque, as the loop sets only the first three bytes
    // of each pixel: grey 90 becomes 90, 90, 90, 255.
    std::vector<std::uint8_t> rgba(grey.Pixels.size() * 4, 255);
    for (std::size_t i = 0; i < grey.Pixels.size(); ++i)
        rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = grey.Pixels[i];
    const std::vector<std::uint8_t> png =
        engine::Texture(file.stem().string(), grey.Width, grey.Height, std::move(rgba))
            .EncodeToPNG();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && static_cast<bool>(out);
}

bool WritePgm(const std::filesystem::path& file, const engine::vision::GreyImage& grey) {
    std::ofstream out(file, std::ios::binary);
    // The maximum of 255 means one byte a sample. The single newline after it ends the header, so
    // the pixels must follow at once.
    out << "P5\n" << grey.Width << " " << grey.Height << "\n255\n";
    out.write(reinterpret_cast<const char*>(grey.Pixels.data()),
              static_cast<std::streamsize>(grey.Pixels.size()));
    return static_cast<bool>(out);
}

bool WriteDataset(const std::filesystem::path& out) {
    std::string error;
    const std::optional<std::vector<engine::vision::TargetPicture>> pictures =
        engine::LoadDatasetPictures(testset::BuildDataset(), error);
    if (!pictures) return false;
    std::ofstream list(out / "dataset.tsv");
    // A row's last column is a bare file name, to be read relative to the folder of the table. The
    // first picture that fails ends the function, with the rows so far already sent to the table.
    for (const engine::vision::TargetPicture& p : *pictures) {
        list << p.Name << "\t" << p.WidthMetres << "\t" << p.HeightMetres << "\t" << p.Name
             << ".pgm\n";
        if (!WritePgm(out / (p.Name + ".pgm"), p.Picture)) return false;
    }
    return static_cast<bool>(list);
}

// Only a frame's first target is recorded. The size w by h must be that of the same target's
// reference picture, since its corners are what the frame's map carries into the image.
bool WriteTruth(const std::filesystem::path& file, const std::vector<testset::Frame>& frames, int w,
                int h) {
    std::ofstream out(file);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Made an array explicitly: a default json value would print as null for a frame without a
        // target, where readers get [] now.
        nlohmann::json corners = nlohmann::json::array();
        if (!frames[i].Targets.empty())
            for (const engine::vision::Point2& c :
                 engine::vision::MapCorners(frames[i].Targets[0].Map, w, h))
                corners.push_back({c.X, c.Y});
        // The library keeps object keys sorted, so a line reads {"corners":[],"frame":3}, whatever
        // the order here.
        out << nlohmann::json{{"frame", i}, {"corners", corners}}.dump() << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* usage =
        "usage: ravok-testset OUTDIR   write the tracker's test videos and pictures into OUTDIR\n";
    if (std::optional<int> answered = shell::AnswerHelpOrVersion(PROGRAM, usage, args, std::cout))
        return *answered;
    std::string error;
    const std::optional<std::vector<shell::Argument>> read =
        shell::ReadArguments(args, {{}, {}, true}, error);
    // No argument and two arguments both end here. After the refusal below, exactly one value is
    // left, which is what front() relies on.
    if (read && read->size() != 1) error = "one OUTDIR";
    if (!read || !error.empty()) return shell::RefuseArguments(PROGRAM, error, std::cerr);
    const std::filesystem::path out = read->front().Value;

    // Built before the folder is made, so a failure here leaves nothing on disk.
    std::optional<testset::Prints> prints = testset::BuildPrints(error);
    if (!prints) {
        std::cerr << "ravok-testset: " << error << "\n";
        return 1;
    }
    // Makes missing parents too and accepts a folder that exists, so a second run writes over the
    // first one's files.
    std::filesystem::create_directories(out);
    const auto shared = std::make_shared<const testset::Prints>(std::move(*prints));
    const testset::SceneRenderer renderer(shared, engine::vision::CameraModel{});
    const std::string name = shared->Targets[0].Name;
    const int w = shared->ReferenceWidths[0], h = shared->ReferenceHeights[0];
    // Carries the first failure to the single message at the end. Each && skips the writing once
    // it is false, though frames are still rendered.
    bool ok = true;
    for (const std::string& kind : testset::SEQUENCE_KINDS) {
        const std::vector<testset::Frame> frames = testset::Sequence(renderer, kind, 0, FRAMES, 17);
        const std::string base = kind + "-" + name;
        ok = ok && testset::WriteY4m(out / (base + ".y4m"), frames) &&
             WriteTruth(out / (base + ".truth.jsonl"), frames, w, h);
    }
    std::vector<testset::Frame> room;
    for (const testset::Shot& shot : testset::EmptyShots(renderer, 20, 23))
        room.push_back(renderer.Render(shot));
    ok = ok && testset::WriteY4m(out / "room.y4m", room);
    testset::Shot still;
    still.Seed = 5;
    still.Look.Noise = 3;
    still.Pictures.push_back({0, {0.45f, 0.1f, -0.1f, 20, 30, 10}});
    ok = ok && WritePng(out / ("still-" + name + ".png"), renderer.Render(still).Image);
    // Reuses the second frame of the room clip, so that clip needs at least two shots.
    ok = ok && WritePng(out / "still-none.png", room[1].Image);
    ok = ok && WriteDataset(out);
    if (!ok) {
        std::cerr << "ravok-testset: cannot write into " << out << "\n";
        return 1;
    }
    std::cout << "ravok-testset: test videos and pictures in " << out.string() << "\n";
    return 0;
}
