// Drawing the main menu on the default phone (1080 x 1920) with the UI renderer, as the desktop
// window does each frame: the picture is cleared to opaque black and the canvases are drawn
// over it. The game is played headless into the menu first (registration and hero choice,
// offline), then the same menu is drawn again and again.
// Reports the time of one drawing and the frames a second that time allows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/DeviceInfo.h"
#include "engine/render/OffscreenScreen.h"
#include "engine/render/Texture.h"
#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"

namespace {

const char* TO_THE_MENU = R"({
  "name": "into the menu",
  "seed": 5,
  "clock": { "start": "2026-12-23T10:00:00", "step": 0.02 },
  "network": false,
  "location": { "at": [-23.5614, -46.6630] },
  "steps": [
    { "wait_until": { "state": "REGISTER" }, "timeout": 10 },
    { "wait": 1 },
    { "type": { "into": "NameInputField", "text": "Ana Lima" } },
    { "type": { "into": "EmailInputField", "text": "ana@exemplo.com.br" } },
    { "type": { "into": "ShoppingInputField", "text": "Shopping Paulista" } },
    { "type": { "into": "PhoneInputField", "text": "11 99999-0000" } },
    { "tap": "RegisterButton" },
    { "wait_until": { "state": "CHARACTER" }, "timeout": 5 },
    { "wait": 1 },
    { "tap": "SelectCharacterButton" },
    { "wait_until": { "state": "MENU" }, "timeout": 5 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "wait": 5 }
  ]
})";

// Draws the whole screen of the menu the game shows now through the software renderer, once per
// benchmark iteration.
class DrawMenu : public shell::Step {
public:
    explicit DrawMenu(benchmark::State& state) : state(state) {}
    void Run(shell::Driver&) const override {
        engine::OffscreenScreen screen;
        screen.Draw();
        const uint64_t before = screen.Device()->Uploads();
        for (auto _ : state) {
            benchmark::DoNotOptimize(screen.Draw().Pixels().data());
            benchmark::ClobberMemory();
        }
        // Once drawn, a still menu uploads nothing.
        state.counters["uploads_per_frame"] =
            static_cast<double>(screen.Device()->Uploads() - before) /
            static_cast<double>(std::max<int64_t>(1, state.iterations()));
    }

private:
    benchmark::State& state;
};

void MainMenu(benchmark::State& state) {
    shell::Scenario scenario = shell::ParseScenario(TO_THE_MENU);
    scenario.Steps.push_back({std::make_unique<DrawMenu>(state), "wait"});
    std::string pattern = (std::filesystem::temp_directory_path() / "ravok-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary data folder");
        return;
    }
    std::ostream discard(nullptr);
    shell::TraceWriter trace(nullptr);
    shell::PlayerSetup setup;
    setup.DataDir = pattern;
    setup.Report = &discard;
    int result = shell::Player::ALL_PASSED;
    {
        shell::Player player(scenario, setup, trace);
        result = player.Run();
    }
    std::filesystem::remove_all(pattern);
    if (result != shell::Player::ALL_PASSED) state.SkipWithError("the menu was not reached");
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
