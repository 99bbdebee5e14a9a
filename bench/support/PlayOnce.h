// Plays a scenario once through the headless player, as the benchmarks that play the game do:
// in a data folder of its own that goes again afterwards, with no trace and no report.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "shell/sim/Player.h"
#include "shell/sim/Scenario.h"

namespace bench {

struct Played {
    int Code = shell::Player::UNUSABLE;  // the player's exit code
    uint64_t Frames = 0;
};

// The run; nothing when no data folder could be made (the benchmark is then skipped with
// that reason). playing, when given, sees the player before it runs.
std::optional<Played> PlayOnce(benchmark::State& state, const shell::Scenario& scenario,
                               const std::function<void(const shell::Player&)>& playing = {});

}  // namespace bench
