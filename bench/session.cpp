// A ten-minute scripted session of the whole game, headless on the fixed clock without a trace
// or screenshots, as ravok-sim plays it: first start, introduction, registration by the form,
// hero choice by taps, the menu, the route screen, a walk to the shopping centre that opens the
// hunt, a villain found and captured in a won match, the inventory, a photo with a villain, the
// cave's image target, and a restart on the same phone. The phone is offline with the
// destinations and the allow-list answer of an earlier run kept, so no server is needed.
// Reports how many times faster than real time it runs and the process's peak resident memory
// during the sessions; a second run draws the screens too, as a phone shows them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/draw/OffscreenScreen.h"
#include "engine/render/Texture.h"
#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"
#include "support/PlayOnce.h"

namespace {

constexpr double SESSION_SECONDS = 600;

const char* SESSION = R"({
  "name": "ten minutes of play",
  "seed": 5,
  "clock": { "start": "2026-12-23T10:00:00", "step": 0.02 },
  "network": false,
  "location": { "at": [-23.5614, -46.6630] },
  "settings": { "DestinyJsonRavokTrevalon": "{ \"info\":[{\"id\":102,\"title\":{\"rendered\":\"Shopping Paulista\"},\"destinos_ravok_initial_date\":\"01/03/2024\",\"destinos_ravok_final_date\":\"31/12/2099\",\"destinos_ravok_latitude\":-23.5614,\"destinos_ravok_longitude\":-46.6559,\"destinos_ravok_google_maps\":\"https://maps.google.com/?q=-23.5614,-46.6559\",\"destinos_ravok_banner\":\"\",\"destinos_ravok_use_passwords\":\"0\",\"destinos_ravok_minimum_distance\":\"500\",\"better_featured_image\":{\"source_url\":\"\"}}]}", "ALLOWED_DEVICES": 1 },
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
    { "tap": "NextCharacterButton" },
    { "wait": 0.6 },
    { "tap": "SelectCharacterButton" },
    { "wait_until": { "state": "MENU" }, "timeout": 5 },
    { "wait": 2 },
    { "tap": "HuntButton" },
    { "wait_until": { "state": "TAKE_A_ROUTE" }, "timeout": 5 },
    { "walk": { "to": [-23.5614, -46.6559], "speed": 1.4 } },
    { "wait_until": { "state": "HUNT" }, "timeout": 30 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "wait_until": { "villains": 1 }, "timeout": 60 },
    { "wait": 5 },
    { "tap_villain": "first" },
    { "wait_until": { "scene": "Capture" }, "timeout": 10 },
    { "wait": 2 },
    { "shoot": { "times": 200, "interval": 0.25 } },
    { "wait_until": { "state": "HUNT" }, "timeout": 10 },
    { "wait_until": { "message": { "panel": "hero" } }, "timeout": 5 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "wait": 30 },
    { "tap": "HuntBackButton" },
    { "wait_until": { "scene": "Main" }, "timeout": 10 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "wait": 1 },
    { "tap": "InventoryButton" },
    { "wait_until": { "state": "INVENTORY" }, "timeout": 5 },
    { "wait": 5 },
    { "tap": "InventoryBackButton" },
    { "wait_until": { "state": "MENU" }, "timeout": 5 },
    { "wait_until": { "in_transition": false }, "timeout": 5 },
    { "wait": 1 },
    { "tap": "TakePictureButton" },
    { "wait_until": { "scene": "TakePicture" }, "timeout": 10 },
    { "wait": 1.5 },
    { "tap": "Character_ladysombra" },
    { "wait": 0.5 },
    { "tap": "PinchDragCloseButton" },
    { "tap": "PhotoButton" },
    { "wait": 0.2 },
    { "expect": { "file": "Gallery/*.png" } },
    { "tap": "PhotoBackButton" },
    { "wait": 0.2 },
    { "tap": "PhotoBackButton" },
    { "wait_until": { "scene": "Main" }, "timeout": 10 },
    { "wait_until": { "in_transition": false }, "timeout": 5 },
    { "wait": 1 },
    { "tap": "CaveButton" },
    { "wait_until": { "scene": "Cave" }, "timeout": 10 },
    { "wait": 1.5 },
    { "trackable": { "name": "RavokTarget", "status": "TRACKED" } },
    { "wait": 30 },
    { "tap": "CaveBackButton" },
    { "wait_until": { "state": "MENU" }, "timeout": 10 },
    { "wait_until": { "in_transition": false }, "timeout": 10 },
    { "restart": true },
    { "wait_until": { "state": "MENU" }, "timeout": 10 },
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

// Starts the process's peak resident set again from what it holds now (where the system lets
// it), so that the peak read after the sessions is theirs and not that of what ran before.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Peak resident set of the process since the reset (or since it started), in megabytes.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The screen of a phone: drawn whole once a game second (every 50th frame), as a player would
// see it, so that the pictures the screens show are decoded and held.
class Screen {
public:
    void Render() {
        if (frame++ % FRAMES_PER_DRAWING != 0) return;
        offscreen.Draw();
    }

private:
    static constexpr int FRAMES_PER_DRAWING = 50;
    engine::OffscreenScreen offscreen;
    int frame = 0;
};

// Puts the screen on the game running now (the engine is new after a restart).
class ShowScreen : public shell::Step {
public:
    explicit ShowScreen(std::unique_ptr<Screen>& screen) : screen(screen) {}
    void Run(shell::Driver&) const override {
        if (!screen) screen = std::make_unique<Screen>();
        engine::Engine::Current().SetRenderer([s = screen.get()] { s->Render(); });
    }

private:
    std::unique_ptr<Screen>& screen;
};

void PlaySessions(benchmark::State& state, bool onScreen) {
    shell::Scenario scenario = shell::ParseScenario(SESSION);
    // What the steps above leave of the ten minutes is one long wait at the end.
    const shell::Player* playing = nullptr;
    scenario.Steps.push_back({std::make_unique<RunOut>(playing), "wait"});
    std::unique_ptr<Screen> screen;
    if (onScreen) {
        for (size_t i = scenario.Steps.size(); i-- > 0;)
            if (scenario.Steps[i].Kind == "restart")
                scenario.Steps.insert(scenario.Steps.begin() + static_cast<ptrdiff_t>(i) + 1,
                                      {std::make_unique<ShowScreen>(screen), "wait"});
        scenario.Steps.insert(scenario.Steps.begin(),
                              {std::make_unique<ShowScreen>(screen), "wait"});
    }

    double gameSeconds = 0;
    double wallSeconds = 0;
    int failed = 0;
    ResetPeakResident();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::optional<bench::Played> played = bench::PlayOnce(
            state, scenario, [&](const shell::Player& player) { playing = &player; });
        if (!played) return;
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (played->Code != shell::Player::ALL_PASSED) ++failed;
        gameSeconds += static_cast<double>(played->Frames) * scenario.Start.ClockStep;
    }
    if (failed) state.SkipWithError("the session's expectations did not hold");
    state.counters["game_seconds_per_run"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

// Headless without screenshots: what the game itself costs.
void TenMinuteSession(benchmark::State& state) { PlaySessions(state, false); }
BENCHMARK(TenMinuteSession)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same session with its screens drawn: what the pictures shown add.
void TenMinuteSessionOnScreen(benchmark::State& state) { PlaySessions(state, true); }
BENCHMARK(TenMinuteSessionOnScreen)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
