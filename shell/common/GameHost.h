// The part every desktop front end shares: the platform services of a run on one data folder
// (folders, settings store, device, network, web transport) and the engine that runs the game
// from the start-up scene. Quitting and starting again on the same host is a second start of
// the game on the same phone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"

namespace shell {

struct HostSetup {
    // The persistent data folder; the default one of the desktop when empty.
    std::optional<std::filesystem::path> DataDir;
    engine::DeviceInfo Device;
};

class GameHost {
public:
    // Installs the services; Error() says why the data folder cannot be used.
    explicit GameHost(const HostSetup& setup);
    // Quits the game and removes every service.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Empty when the host is ready to start the game.
    const std::string& Error() const { return error; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

    // Makes a new engine with the build list and loads the start-up scene (build index 0),
    // opening the settings store and the web transport when a quit closed them; what the game
    // kept for one run is forgotten first (game::ResetRun). prepare, when
    // given, sees the engine just before the start-up scene loads (to hear that load too).
    engine::Engine& StartGame(const std::function<void(engine::Engine&)>& prepare = {});
    // Quits as a player closing the app: the engine goes (every OnDestroy runs), the settings
    // store is closed with every write on disk, the web transport stops what is in flight, and
    // the AR kit goes.
    void QuitGame();
    // Waits until every web request sent so far has its answer (at most a minute; the
    // transport's own connect and stall limits end a request well before). Called before each
    // frame of a run on the fixed clock, so the game sees each answer on the next frame
    // whatever the network's speed and the run's game time does not race it.
    static void SettleRequests();
    // The running engine, or nullptr before StartGame and after QuitGame.
    engine::Engine* Engine() { return gameEngine.get(); }

private:
    void OpenStores();

    std::filesystem::path dataFolder;
    std::string error;
    std::unique_ptr<engine::Engine> gameEngine;
};

}  // namespace shell
