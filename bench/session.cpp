// A ten-minute scripted session of the whole game, headless on the fixed clock without a trace
// or screenshots, as ravok-sim plays it: first start, introduction, registration screen, hero
// choice by taps, the menu, a walk, a network cut, a restart on the same phone, the back key
// from the registration to the menu and long waits.
// Reports how many times faster than real time it runs and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"

namespace {

constexpr double SESSION_SECONDS = 600;

const char* SESSION = R"({
  "name": "ten minutes of play",
  "seed": 5,
  "clock": { "start": "2026-12-23T10:00:00", "step": 0.02 },
  "location": { "at": [-23.5505, -46.6333] },
  "steps": [
    { "wait_until": { "state": "REGISTER" }, "timeout": 10 },
    { "wait": 1 },
    { "key": "back" },
    { "wait_until": { "state": "CHARACTER" }, "timeout": 5 },
    { "wait": 1 },
    { "tap": "NextCharacterButton" },
    { "wait": 0.6 },
    { "tap": "SelectCharacterButton" },
    { "wait_until": { "state": "MENU" }, "timeout": 5 },
    { "walk": { "bearing": 90, "metres": 140, "speed": 1.4 } },
    { "network": false },
    { "wait": 100 },
    { "network": true },
    { "teleport": [-23.5501, -46.6330] },
    { "wait": 90 },
    { "restart": true },
    { "wait_until": { "state": "REGISTER" }, "timeout": 10 },
    { "walk": { "to": [-23.5511, -46.6330], "speed": 1.4 } },
    { "key": "back" },
    { "wait_until": { "state": "MENU" }, "timeout": 5 },
    { "expect": { "setting": { "key": "ChoosenCharacter", "value": "kesso" } } }
  ]
})";

// Runs frames until the session has lasted its ten minutes.
class RunOut : public shell::Step {
public:
    explicit RunOut(const shell::Player*& player) : player(player) {}
    void Run(shell::Driver& driver) const override {
        while (static_cast<double>(player->Frames()) * driver.FrameSeconds() < SESSION_SECONDS)
            driver.RunFrame();
    }

private:
    const shell::Player*& player;
};

// Peak resident set of the process so far, in megabytes.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void TenMinuteSession(benchmark::State& state) {
    shell::Scenario scenario = shell::ParseScenario(SESSION);
    // What the steps above leave of the ten minutes is one long wait at the end.
    const shell::Player* playing = nullptr;
    scenario.Steps.push_back({std::make_unique<RunOut>(playing), "wait"});

    std::ostream discard(nullptr);
    shell::TraceWriter trace(nullptr);
    double gameSeconds = 0;
    double wallSeconds = 0;
    int failed = 0;
    for (auto _ : state) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravok-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a temporary data folder");
            return;
        }
        shell::PlayerSetup setup;
        setup.DataDir = pattern;
        setup.Report = &discard;
        auto start = std::chrono::steady_clock::now();
        {
            shell::Player player(scenario, setup, trace);
            playing = &player;
            if (player.Run() != shell::Player::ALL_PASSED) ++failed;
            gameSeconds += static_cast<double>(player.Frames()) * scenario.Start.ClockStep;
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(pattern);
    }
    if (failed) state.SkipWithError("the session's expectations did not hold");
    state.counters["game_seconds_per_run"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(TenMinuteSession)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
