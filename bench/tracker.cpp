// The image-target tracker on the generated test set (640x480 frames, the camera of 62 degrees
// across): the database's build at start, a detection attempt and a tracking step per frame
// (Google Benchmark's times; BM_Track/handheld, /walkin, /fastpan for each sequence), and the
// quality figures, printed by BM_Quality/database, /detection, /tracking and /range
// (--benchmark_filter=BM_Quality/tracking prints one, BM_Detect and the like none):
//   found      share of still frames of an A4 print within 0.77 m and 45 degrees of tilt in
//              which detection finds it where it is (mean corner error under 5 px)
//   false      detections on frames with no target (rooms, other posters)
//   error      median corner error of TRACKED frames over the handheld, walk-in and fast-pan
//              sequences of every target
//   jitter     the 95th percentile of the frame-to-frame change of a corner's error while
//              tracked, before the pose filter
//   range      for each tilt, the farthest distance at which an A4 print is still found in at
//              least half of the frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SyntheticScenes.h"
#include "engine/platform/TargetDataset.h"
#include "engine/vision/InlineTracking.h"
#include "engine/vision/TargetDetector.h"
#include "engine/vision/TargetTracker.h"

namespace {

using namespace engine::vision;

struct Bench {
    std::shared_ptr<const testset::Prints> prints;
    std::unique_ptr<testset::SceneRenderer> renderer;
    std::vector<TargetPicture> pictures;
    std::shared_ptr<const TargetDatabase> database;
    std::vector<testset::Frame> stills;
    std::map<std::string, std::vector<testset::Frame>> sequences;  // of the first target
};

Bench& Shared() {
    static Bench bench = [] {
        Bench b;
        std::string error;
        std::optional<testset::Prints> prints = testset::BuildPrints(error);
        std::optional<std::vector<TargetPicture>> pictures =
            engine::LoadDatasetPictures(testset::BuildDataset(), error);
        if (!prints || !pictures) {
            std::fprintf(stderr, "bench_tracker: %s (build the release preset first)\n",
                         error.c_str());
            std::exit(1);
        }
        b.prints = std::make_shared<const testset::Prints>(std::move(*prints));
        b.renderer = std::make_unique<testset::SceneRenderer>(b.prints, CameraModel{});
        b.pictures = *pictures;
        b.database = std::make_shared<const TargetDatabase>(std::move(*pictures));
        for (const testset::Still& s : testset::StillShots(*b.renderer, 6, 5))
            b.stills.push_back(b.renderer->Render(s.Scene));
        for (const std::string& kind : testset::SEQUENCE_KINDS)
            b.sequences[kind] = testset::Sequence(*b.renderer, kind, 0, 90, 3);
        return b;
    }();
    return bench;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::min<double>(values.size() - 1, std::floor(p * (values.size() - 1) + 0.5)))];
}

bool FoundAt(const Detection& d, const testset::Truth& truth, const TargetDatabase& db) {
    const Target& t = db.Targets()[static_cast<std::size_t>(truth.Target)];
    return d.Target == truth.Target &&
           testset::MeanCornerError(MapCorners(d.Map, t.Picture.Width, t.Picture.Height), truth.Map,
                                    t.Picture.Width, t.Picture.Height) < 5;
}

// Share of frames of target t placed by each (distance, tilt) that detection finds.
double FoundShare(const Bench& b, int t, float distance, float tilt, int frames,
                  std::uint32_t seed) {
    const TargetDetector detector(*b.database);
    int found = 0;
    for (int i = 0; i < frames; ++i) {
        testset::Shot shot;
        shot.Seed = seed + static_cast<std::uint32_t>(i) * 7919u;
        testset::Placement where;
        where.Distance = distance;
        where.TiltDegrees = tilt;
        where.TiltAxisDegrees = static_cast<float>((i * 47) % 180);
        where.TurnDegrees = static_cast<float>((i * 13) % 40) - 20;
        where.OffsetX = 0.3f * std::sin(static_cast<float>(i));
        where.OffsetY = 0.3f * std::cos(static_cast<float>(i) * 1.7f);
        shot.Pictures.push_back({t, where});
        shot.Look.Noise = 3;
        shot.Look.Blur = 0.5f * static_cast<float>(i % 3);
        const testset::Frame frame = b.renderer->Render(shot);
        for (const Detection& d : detector.Detect(frame.Image, i))
            if (FoundAt(d, frame.Targets[0], *b.database)) {
                ++found;
                break;
            }
    }
    return static_cast<double>(found) / frames;
}

// The database's build, as the game does it at start.
void PrintDatabase() {
    Bench& b = Shared();
    const auto start = std::chrono::steady_clock::now();
    const TargetDatabase again(b.pictures);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("database: %d targets, %zu features, built in %.1f ms\n", again.Size(),
                again.Targets()[0].Features.size() * again.Size(), ms);
}

// Found rate in the near range: every A4 target, 0.3-0.77 m, tilts 0-45 degrees; false
// detections on frames with no target.
void PrintDetection() {
    Bench& b = Shared();
    {
        int frames = 0, found = 0;
        for (int t = 0; t < b.database->Size(); ++t) {
            const Target& target = b.database->Targets()[static_cast<std::size_t>(t)];
            if (std::max(target.WidthMetres, target.HeightMetres) > 0.3f) continue;  // A3
            for (float d : {0.35f, 0.5f, 0.65f, 0.77f})
                for (float tilt : {0.0f, 15.0f, 30.0f, 45.0f}) {
                    const double share =
                        FoundShare(b, t, d, tilt, 5, 101u + static_cast<std::uint32_t>(t));
                    found += static_cast<int>(std::lround(share * 5));
                    frames += 5;
                }
        }
        std::printf("found: %.1f %% of %d frames (A4 within 0.77 m and 45 degrees)\n",
                    100.0 * found / frames, frames);
    }
    {
        const TargetDetector detector(*b.database);
        int detections = 0;
        const std::vector<testset::Shot> empty = testset::EmptyShots(*b.renderer, 120, 77);
        for (std::size_t i = 0; i < empty.size(); ++i)
            detections += static_cast<int>(
                detector.Detect(b.renderer->Render(empty[i]).Image, static_cast<int>(i)).size());
        std::printf("false: %d detections on %zu frames with no target\n", detections,
                    empty.size());
    }
}

// Tracking accuracy and jitter over the sequences.
void PrintTracking() {
    Bench& b = Shared();
    std::vector<double> errors, jitter;
    int tracked = 0, total = 0;
    std::map<std::string, std::pair<int, int>> byKind;  // tracked, frames
    for (int t = 0; t < b.database->Size(); ++t)
        for (const std::string& kind : testset::SEQUENCE_KINDS) {
            const std::vector<testset::Frame> frames =
                testset::Sequence(*b.renderer, kind, t, 90, 11u + static_cast<std::uint32_t>(t));
            InlineTracking tracking(b.database, CameraModel{});
            const Target& target = b.database->Targets()[static_cast<std::size_t>(t)];
            std::array<Point2, 4> last{};
            bool lastTracked = false;
            for (const testset::Frame& f : frames) {
                const TargetState& s =
                    tracking.Track(f.Image, f.Seconds, f.Attitude)[static_cast<std::size_t>(t)];
                ++total;
                ++byKind[kind].second;
                const bool now = s.Status == TrackingStatus::TRACKED;
                if (now) {
                    ++tracked;
                    ++byKind[kind].first;
                    const std::array<Point2, 4> off = testset::CornerOffsets(
                        s.Corners, f.Targets[0].Map, target.Picture.Width, target.Picture.Height);
                    for (int c = 0; c < 4; ++c) {
                        errors.push_back(std::hypot(off[static_cast<std::size_t>(c)].X,
                                                    off[static_cast<std::size_t>(c)].Y));
                        if (lastTracked)
                            jitter.push_back(std::hypot(off[static_cast<std::size_t>(c)].X -
                                                            last[static_cast<std::size_t>(c)].X,
                                                        off[static_cast<std::size_t>(c)].Y -
                                                            last[static_cast<std::size_t>(c)].Y));
                    }
                    last = off;
                }
                lastTracked = now;
            }
        }
    std::printf("error: median %.2f px, p90 %.2f px over %d TRACKED frames of %d\n",
                Percentile(errors, 0.5), Percentile(errors, 0.9), tracked, total);
    for (const auto& [kind, counts] : byKind)
        std::printf("tracked: %s %d of %d frames\n", kind.c_str(), counts.first, counts.second);
    std::printf("jitter: p95 %.2f px (frame-to-frame change of a corner's error)\n",
                Percentile(jitter, 0.95));
}

// Range: the farthest distance found in at least half the frames, for each tilt.
void PrintRange() {
    Bench& b = Shared();
    for (float tilt : {0.0f, 30.0f, 45.0f, 60.0f}) {
        float reach = 0;
        for (float d = 0.3f; d <= 3.01f; d += 0.1f) {
            if (FoundShare(b, 0, d, tilt, 8, 900u) < 0.5) break;
            reach = d;
        }
        std::printf("range: A4 at %2.0f degrees found in half the frames up to %.1f m\n", tilt,
                    reach);
    }
}

// The quality figures, once each (their times mean nothing): BM_Quality runs them all,
// BM_Quality/tracking (and the like) one of them.
void BM_Quality(benchmark::State& state, void (*print)()) {
    for (auto _ : state) {
        print();
        std::fflush(stdout);
    }
}
BENCHMARK_CAPTURE(BM_Quality, database, PrintDatabase)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Quality, detection, PrintDetection)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Quality, tracking, PrintTracking)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Quality, range, PrintRange)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DatabaseBuild(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) {
        const TargetDatabase db(b.pictures);
        benchmark::DoNotOptimize(db.Size());
    }
}
BENCHMARK(BM_DatabaseBuild)->Unit(benchmark::kMillisecond);

void BM_Detect(benchmark::State& state) {
    Bench& b = Shared();
    const TargetDetector detector(*b.database);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::vector<Detection> found =
            detector.Detect(b.stills[i % b.stills.size()].Image, static_cast<int>(i));
        benchmark::DoNotOptimize(found.size());
        ++i;
    }
}
BENCHMARK(BM_Detect)->Unit(benchmark::kMillisecond);

// One tracking step of a held target, through one of the sequences played in a loop.
void BM_Track(benchmark::State& state, const char* kind) {
    Bench& b = Shared();
    const std::vector<testset::Frame>& frames = b.sequences.at(kind);
    const TargetDetector detector(*b.database);
    TargetTracker tracker(b.database, CameraModel{});
    std::int32_t n = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const testset::Frame& f = frames[i % frames.size()];
        if (!tracker.HoldsAny()) {
            state.PauseTiming();
            tracker.AddDetections(detector.Detect(f.Image, n, 1));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(tracker.Track(f.Image, n++, f.Seconds, f.Attitude).size());
        ++i;
    }
}
BENCHMARK_CAPTURE(BM_Track, handheld, "handheld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Track, walkin, "walkin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Track, fastpan, "fastpan")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
