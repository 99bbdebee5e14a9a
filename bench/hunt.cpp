// One frame of the hunt, headless on the fixed clock: a villain on the map and the player
// walking slowly around the shopping centre (a fix a second), the map camera following, as
// ravok-sim plays it; and the same frames drawn whenever something on the screen moved, as the
// desktop window draws them, here by SDL's software renderer at 1080x1920. The game is offline
// with the destinations of an earlier run kept, so no server is needed. Reports the median and
// the 99th percentile of the frame's wall time over the measured frames, and the frames a
// second the 99th percentile allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Redraw.h"
#include "engine/draw/OffscreenScreen.h"
#include "engine/platform/LocationSimulator.h"
#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"
#include "support/PlayOnce.h"

namespace {

// Frames measured per run: two minutes of the hunt at 50 frames a second.
constexpr int MEASURED_FRAMES = 6000;

const char* HUNT = R"({
  "name": "the hunt with a villain on the map",
  "seed": 21,
  "clock": { "start": "2026-12-23T10:00:00", "step": 0.02 },
  "network": false,
  "location": { "at": [-23.5614, -46.6559], "accuracy": [5, 8] },
  "settings": {
    "AlreadyMadeRegister": "Ok",
    "ChoosenCharacter": "ravok",
    "DestinyJsonRavokTrevalon": "{ \"info\":[{\"id\":102,\"title\":{\"rendered\":\"Shopping Paulista\"},\"destinos_ravok_initial_date\":\"01/03/2024\",\"destinos_ravok_final_date\":\"31/12/2099\",\"destinos_ravok_latitude\":-23.5614,\"destinos_ravok_longitude\":-46.6559,\"destinos_ravok_google_maps\":\"https://maps.google.com/?q=-23.5614,-46.6559\",\"destinos_ravok_banner\":\"\",\"destinos_ravok_use_passwords\":\"0\",\"destinos_ravok_minimum_distance\":\"500\",\"better_featured_image\":{\"source_url\":\"\"}}]}"
  },
  "steps": [
    { "wait_until": { "state": "MENU" }, "timeout": 10 },
    { "wait_until": { "in_transition": false }, "timeout": 5 },
    { "wait": 2 },
    { "tap": "HuntButton" },
    { "wait_until": { "scene": "Hunt" }, "timeout": 10 },
    { "wait_until": { "villains": 1 }, "timeout": 5 },
    { "wait_until": { "in_transition": false }, "timeout": 5 },
    { "wait": 6 },
    { "expect": { "villains": 1 } }
  ]
})";

// Walks the player in a small square around the centre and times each frame, drawn or not.
class MeasureFrames : public shell::Step {
public:
    MeasureFrames(std::vector<double>& seconds, bool drawn) : seconds(seconds), drawn(drawn) {}
    void Run(shell::Driver& driver) const override {
        engine::LocationSimulator& location = driver.Location();
        engine::OffscreenScreen screen;
        uint64_t drawnAt = 0;
        int leg = 0;
        for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
            if (frame % 500 == 0) location.WalkBearing(90.0 * (leg++ % 4), 10, 1.0);
            auto start = std::chrono::steady_clock::now();
            driver.RunFrame();
            if (drawn && engine::RedrawMarks() != drawnAt) {
                drawnAt = engine::RedrawMarks();
                benchmark::DoNotOptimize(screen.Draw().Pixels().data());
            }
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }

private:
    std::vector<double>& seconds;
    bool drawn;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void Hunt(benchmark::State& state, bool drawn) {
    std::vector<double> frameSeconds;
    shell::Scenario scenario = shell::ParseScenario(HUNT);
    scenario.Steps.push_back({std::make_unique<MeasureFrames>(frameSeconds, drawn), "wait"});
    // The villain is still on the map after the walk.
    scenario.Steps.push_back(std::move(
        shell::ParseScenario(R"({"steps": [{"expect": {"villains": 1}}]})").Steps.front()));

    for (auto _ : state) {
        std::optional<bench::Played> played = bench::PlayOnce(state, scenario);
        if (!played) return;
        if (played->Code != shell::Player::ALL_PASSED) {
            state.SkipWithError("the villain did not stay on the map while the player walked");
            return;
        }
    }
    state.counters["frame_p50_us"] = Percentile(frameSeconds, 0.50) * 1e6;
    state.counters["frame_p99_us"] = Percentile(frameSeconds, 0.99) * 1e6;
    state.counters["frames"] = static_cast<double>(frameSeconds.size());
    const double p99 = Percentile(frameSeconds, 0.99);
    state.counters["frames_per_second_p99"] = p99 > 0 ? 1 / p99 : 0;
}

void HuntFrame(benchmark::State& state) { Hunt(state, false); }
void HuntFrameDrawn(benchmark::State& state) { Hunt(state, true); }
BENCHMARK(HuntFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HuntFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
