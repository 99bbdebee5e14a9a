/*
 * Makes a uniquely named folder, runs one player in it and copies the exit code and frame count
 * out before the folder is deleted.
 */
#include "support/PlayOnce.h"

#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "shell/sim/TraceWriter.h"

namespace bench {

std::optional<Played> PlayOnce(benchmark::State& state, const shell::Scenario& scenario,
                               const std::function<void(const shell::Player&)>& playing) {
    std::string folder = (std::filesystem::temp_directory_path() / "ravok-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so folder holds the real path from here on.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary data folder");
        return std::nullopt;
    }
    std::ostream discard(nullptr);
    shell::TraceWriter trace(nullptr);
    shell::PlayerSetup setup;
    setup.DataDir = folder;
    setup.Report = &discard;
    Played played;
    {
        // The block ends the player's life before remove_all deletes its data folder.
        shell::Player player(scenario, setup, trace);
        if (playing) playing(player);
        played.Code = player.Run();
        played.Frames = player.Frames();
    }
    std::filesystem::remove_all(folder);
    return played;
}

}  // namespace bench
