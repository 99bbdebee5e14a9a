// Drawing the whole screen of each scene on the default phone (1080 x 1920) through SDL's
// software renderer, as the headless player's screenshots do: the world the scene's camera
// sees, then its canvases. The game is played headless into the scene first (offline, a
// registered player at Shopping Paulista), then the same still screen is drawn again and again.
// Reports the time of one full drawing, the frames a second that time allows and the texture
// uploads a drawing makes once the screen has been drawn (0 for a still screen).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/draw/OffscreenScreen.h"
#include "engine/render/Texture.h"
#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"
#include "support/PlayOnce.h"

namespace {

// The world of every run and the steps into the menu; each scene adds its own steps.
const char* WORLD = R"({
  "name": "into a scene",
  "seed": 21,
  "clock": { "start": "2026-12-23T10:00:00", "step": 0.02 },
  "network": false,
  "location": { "at": [-23.5614, -46.6559], "accuracy": [5, 8] },
  "settings": {
    "AlreadyMadeRegister": "Ok",
    "ChoosenCharacter": "ravok",
    "DestinyJsonRavokTrevalon": "{ \"info\":[{\"id\":102,\"title\":{\"rendered\":\"Shopping Paulista\"},\"destinos_ravok_initial_date\":\"01/03/2024\",\"destinos_ravok_final_date\":\"31/12/2099\",\"destinos_ravok_latitude\":-23.5614,\"destinos_ravok_longitude\":-46.6559,\"destinos_ravok_use_passwords\":\"0\",\"destinos_ravok_minimum_distance\":\"500\"}]}"
  },
  "steps": [
    { "wait_until": { "state": "MENU" }, "timeout": 10 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "wait": 2 }
  ]
})";

const char* HUNT = R"([
  { "tap": "HuntButton" },
  { "wait_until": { "scene": "Hunt" }, "timeout": 10 },
  { "wait_until": { "villains": 1 }, "timeout": 5 },
  { "wait_until": { "in_transition": false }, "timeout": 5 },
  { "wait": 1 }
])";

const char* ARENA = R"([
  { "tap": "HuntButton" },
  { "wait_until": { "scene": "Hunt" }, "timeout": 10 },
  { "wait_until": { "villains": 1 }, "timeout": 5 },
  { "wait_until": { "in_transition": false }, "timeout": 5 },
  { "wait": 1 },
  { "tap_villain": "first" },
  { "wait_until": { "scene": "Capture" }, "timeout": 10 },
  { "wait_until": { "in_transition": false }, "timeout": 5 },
  { "wait": 2 }
])";

const char* PHOTO = R"([
  { "tap": "TakePictureButton" },
  { "wait_until": { "scene": "TakePicture" }, "timeout": 10 },
  { "wait": 1.5 },
  { "tap": "Character_ladysombra" },
  { "wait": 0.5 },
  { "tap": "PinchDragCloseButton" },
  { "wait": 1 }
])";

const char* CAVE = R"([
  { "tap": "CaveButton" },
  { "wait_until": { "scene": "Cave" }, "timeout": 10 },
  { "wait": 1.5 },
  { "trackable": { "name": "RavokTarget", "status": "TRACKED" } },
  { "wait": 2 }
])";

// Draws the whole screen the game shows now, once per benchmark iteration.
class DrawScreen : public shell::Step {
public:
    explicit DrawScreen(benchmark::State& state) : state(state) {}
    void Run(shell::Driver&) const override {
        engine::OffscreenScreen screen;
        screen.Draw();
        const uint64_t before = screen.Device()->Uploads();
        for (auto _ : state) {
            benchmark::DoNotOptimize(screen.Draw().Pixels().data());
            benchmark::ClobberMemory();
        }
        state.counters["uploads_per_frame"] =
            static_cast<double>(screen.Device()->Uploads() - before) /
            static_cast<double>(std::max<int64_t>(1, state.iterations()));
    }

private:
    benchmark::State& state;
};

void DrawScene(benchmark::State& state, const char* steps) {
    nlohmann::json world = nlohmann::json::parse(WORLD);
    for (auto& step : nlohmann::json::parse(steps)) world["steps"].push_back(step);
    shell::Scenario scenario = shell::ParseScenario(world.dump());
    scenario.Steps.push_back({std::make_unique<DrawScreen>(state), "wait"});
    std::optional<bench::Played> played = bench::PlayOnce(state, scenario);
    if (!played) return;
    if (played->Code != shell::Player::ALL_PASSED) state.SkipWithError("the scene was not reached");
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Menu(benchmark::State& state) { DrawScene(state, "[]"); }
void Hunt(benchmark::State& state) { DrawScene(state, HUNT); }
void Arena(benchmark::State& state) { DrawScene(state, ARENA); }
void Photo(benchmark::State& state) { DrawScene(state, PHOTO); }
void Cave(benchmark::State& state) { DrawScene(state, CAVE); }
BENCHMARK(Menu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Hunt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Arena)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Photo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
