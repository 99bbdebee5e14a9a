// The tracker in WebAssembly, as the browser runs it: the database's build, a detection attempt
// a frame and a tracking step a frame over the generated test videos (the host build's testset
// folder, written by ravok-testset). Prints one line a figure. The same program runs in node
// (bench_tracker_wasm.js) and in Chromium's page or worker (bench_tracker_page.js, driven by
// tracker-chromium.mjs, which hands it the folder as /testset).
//   node bench_tracker_wasm.js TESTSET
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

struct Spread {
    double Median = 0, Mean = 0, P90 = 0;
};

Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], std::accumulate(v.begin(), v.end(), 0.0) / v.size(),
            v[v.size() * 9 / 10]};
}

// Tracking steps of a held print through a video (its first frames, until a detection holds
// it, are left out), three times over.
void TimeTracking(const char* name, const std::vector<GreyImage>& video,
                  const std::shared_ptr<const TargetDatabase>& database,
                  const TargetDetector& detector) {
    std::vector<double> track;
    int held = 0;
    for (int round = 0; round < 3; ++round) {
        TargetTracker tracker(database, CameraModel{});
        std::size_t i = 0;
        while (i < video.size() && !tracker.HoldsAny()) {
            tracker.AddDetections(detector.Detect(video[i], static_cast<int>(i), 1));
            tracker.Track(video[i], static_cast<int>(i), i / 30.0, {1, 0, 0, 0});
            ++i;
        }
        for (; i < video.size(); ++i) {
            const auto start = Clock::now();
            const std::vector<TargetState>& states =
                tracker.Track(video[i], static_cast<int>(i), i / 30.0, {1, 0, 0, 0});
            track.push_back(Ms(start));
            held += states[0].Status == TrackingStatus::TRACKED;
        }
    }
    const Spread s = SpreadOf(track);
    std::printf(
        "track (%s): median %.2f ms a frame, mean %.2f, p90 %.2f (%d of %zu frames TRACKED)\n",
        name, s.Median, s.Mean, s.P90, held, track.size());
}

// The camera as the game's page sees it: the video played on in a loop (as Chromium's fake
// camera plays a file), a detection of the targets not held started every frame while nothing
// is held and every fourth frame while one is, its answer taken up two frames later (the
// worker's delay); what the tracker costs the main thread a frame, detections left out.
void TimeCameraLoop(const char* name, const std::vector<GreyImage>& video, int loops,
                    const std::shared_ptr<const TargetDatabase>& database,
                    const TargetDetector& detector) {
    TargetTracker tracker(database, CameraModel{});
    std::vector<std::pair<int, std::vector<Detection>>> inFlight;
    std::vector<double> track;
    int held = 0, sinceDetection = 0;
    const int frames = loops * static_cast<int>(video.size());
    for (int n = 0; n < frames; ++n) {
        const GreyImage& frame = video[static_cast<std::size_t>(n) % video.size()];
        const std::uint32_t wanted = tracker.WantedTargets();
        if (wanted && inFlight.empty() && (!tracker.HoldsAny() || ++sinceDetection >= 4)) {
            inFlight.push_back({n + 2, detector.Detect(frame, n, wanted)});
            sinceDetection = 0;
        }
        if (!inFlight.empty() && inFlight.front().first <= n) {
            tracker.AddDetections(inFlight.front().second);
            inFlight.clear();
        }
        const auto start = Clock::now();
        const std::vector<TargetState>& states = tracker.Track(frame, n, n / 30.0, {1, 0, 0, 0});
        track.push_back(Ms(start));
        held += states[0].Status == TrackingStatus::TRACKED ||
                states[0].Status == TrackingStatus::DETECTED;
    }
    const Spread s = SpreadOf(track);
    std::printf(
        "camera (%s, %d loops): mean %.2f ms a frame, median %.2f, p90 %.2f (%d of %d frames "
        "held)\n",
        name, loops, s.Mean, s.Median, s.P90, held, frames);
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
    const std::vector<GreyImage> walkin = ReadVideo(dir + "/walkin-RavokTarget.y4m");
    const std::vector<GreyImage> fastpan = ReadVideo(dir + "/fastpan-RavokTarget.y4m");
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
    const Spread d = SpreadOf(detect);
    std::printf("detect: median %.2f ms a 640x480 frame, mean %.2f, p90 %.2f (%zu attempts)\n",
                d.Median, d.Mean, d.P90, detect.size());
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
    std::printf("detect: of which the frame's features %.2f ms\n", SpreadOf(features).Median);

    TimeTracking("handheld", handheld, database, detector);
    TimeTracking("walkin", walkin, database, detector);
    TimeTracking("fastpan", fastpan, database, detector);
    TimeCameraLoop("walkin", walkin, 3, database, detector);
    std::fflush(stdout);
    return 0;
}
