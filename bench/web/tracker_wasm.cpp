// The tracker in WebAssembly, as the browser runs it, timed in node: the database's build, a
// detection attempt a frame and a tracking step a frame over the generated test videos (the
// host build's testset folder, written by ravok-testset). Prints one line a figure.
//   node bench_tracker_wasm.js TESTSET
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/vision/InlineTracking.h"
#include "engine/vision/TargetDetector.h"
#include "engine/vision/TargetTracker.h"
#include "engine/vision/Y4mStream.h"

namespace {

using namespace engine::vision;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// A binary PGM (P5, 8 bits), as ravok-testset writes the references.
bool ReadPgm(const std::string& file, GreyImage& out) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P5" || max != 255 || w <= 0 || h <= 0)
        return false;
    in.get();
    out = GreyImage(w, h);
    in.read(reinterpret_cast<char*>(out.Pixels.data()),
            static_cast<std::streamsize>(out.Pixels.size()));
    return static_cast<bool>(in);
}

std::vector<GreyImage> ReadVideo(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Y4mStream video(in);
    std::vector<GreyImage> frames;
    while (auto frame = video.Next()) frames.push_back(std::move(*frame));
    return frames;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: node bench_tracker_wasm.js TESTSET\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<TargetPicture> pictures;
    std::ifstream list(dir + "/dataset.tsv");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        TargetPicture p;
        std::string file;
        fields >> p.Name >> p.WidthMetres >> p.HeightMetres >> file;
        if (!ReadPgm(dir + "/" + file, p.Picture)) {
            std::fprintf(stderr, "bench_tracker_wasm: cannot read %s/%s\n", dir.c_str(),
                         file.c_str());
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "bench_tracker_wasm: no targets in %s/dataset.tsv\n", dir.c_str());
        return 1;
    }
    auto start = Clock::now();
    const auto database = std::make_shared<const TargetDatabase>(pictures);
    std::printf("database: built in %.1f ms\n", Ms(start));

    const std::vector<GreyImage> handheld = ReadVideo(dir + "/handheld-RavokTarget.y4m");
    const std::vector<GreyImage> room = ReadVideo(dir + "/room.y4m");
    const TargetDetector detector(*database);
    std::vector<double> detect;
    for (int round = 0; round < 3; ++round)
        for (const std::vector<GreyImage>* video : {&handheld, &room})
            for (std::size_t i = 0; i < video->size(); i += 3) {
                start = Clock::now();
                const std::vector<Detection> found =
                    detector.Detect((*video)[i], static_cast<int>(i));
                detect.push_back(Ms(start));
                if (found.size() > 4) std::printf(" ");
            }
    std::printf("detect: median %.2f ms a 640x480 frame (%zu attempts)\n", Median(detect),
                detect.size());
    // Of which the frame's own features (corners, orientation, descriptors), the rest matching.
    std::vector<double> features;
    FeatureOptions perLevel;
    perLevel.MaxFeatures = DetectorOptions{}.FrameFeatures / 2;
    for (std::size_t i = 0; i < handheld.size(); i += 3) {
        start = Clock::now();
        const std::vector<Feature> found =
            FindFeatures(handheld[i], DetectorOptions{}.FrameLevels, 0.8f, perLevel);
        features.push_back(Ms(start));
        if (found.size() > 100000) std::printf(" ");
    }
    std::printf("detect: of which the frame's features %.2f ms\n", Median(features));

    // Tracking steps of a held print, still in a hand and swept in a fast pan (its first
    // frames, too smeared to detect, are left out).
    const std::vector<GreyImage> fastpan = ReadVideo(dir + "/fastpan-RavokTarget.y4m");
    for (const auto& [name, video] :
         {std::pair{"handheld", &handheld}, std::pair{"fastpan", &fastpan}}) {
        std::vector<double> track;
        int held = 0;
        for (int round = 0; round < 3; ++round) {
            TargetTracker tracker(database, CameraModel{});
            std::size_t i = 0;
            while (i < video->size() && !tracker.HoldsAny()) {
                tracker.AddDetections(detector.Detect((*video)[i], static_cast<int>(i), 1));
                tracker.Track((*video)[i], static_cast<int>(i), i / 30.0, {1, 0, 0, 0});
                ++i;
            }
            for (; i < video->size(); ++i) {
                start = Clock::now();
                const std::vector<TargetState>& states =
                    tracker.Track((*video)[i], static_cast<int>(i), i / 30.0, {1, 0, 0, 0});
                track.push_back(Ms(start));
                held += states[0].Status == TrackingStatus::TRACKED;
            }
        }
        std::vector<double> sorted = track;
        std::sort(sorted.begin(), sorted.end());
        std::printf("track (%s): median %.2f ms a frame, p90 %.2f ms (%d of %zu frames TRACKED)\n",
                    name, Median(track), sorted.empty() ? 0.0 : sorted[sorted.size() * 9 / 10],
                    held, track.size());
    }
    return 0;
}
