/*
 * Sets up the platform services in the shared engine::Services registry and owns the engine that
 * runs on them. The constructor installs the folders first, because the settings store's path
 * comes from them, then the device services and the two stores. StartGame builds a fresh engine on
 * top; QuitGame drops that engine with the stores, which the next StartGame opens again.
 */
#include "shell/common/GameHost.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "content/Scenes.h"
#include "engine/core/Services.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/PictureBudget.h"
#include "engine/storage/Folders.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/RunReset.h"

namespace shell {

namespace {

constexpr auto SETTLE_LIMIT = std::chrono::seconds(60);

}  // namespace

GameHost::GameHost(const HostSetup& setup) {
    auto& folders =
        engine::Services::Set(setup.DataDir ? std::make_unique<engine::Folders>(*setup.DataDir)
                                            : std::make_unique<engine::Folders>());
    dataFolder = folders.PersistentDataPath();
    std::error_code failure;
    // With an error code the check does not throw: a missing or unreadable folder gives false, and
    // the constructor stops before it installs the other services.
    if (!std::filesystem::is_directory(dataFolder, failure)) {
        error = "cannot use the data folder " + dataFolder.string();
        return;
    }
    engine::DeviceProfile::Install(setup.Device);
    engine::Services::Set(std::make_unique<engine::Network>(setup.Device.Reachability));
    engine::Services::Set(std::make_unique<engine::PictureBudget>());
    OpenStores();
}

GameHost::~GameHost() {
    // Members are destroyed after this body, so without the reset the engine would outlive the
    // services its teardown may use.
    gameEngine.reset();
    engine::Services::Clear();
}

void GameHost::OpenStores() {
    // A store that is still registered is kept, so the first start uses those the constructor
    // opened.
    if (!engine::Services::Find<engine::SettingsStore>())
        engine::Services::Set(
            std::make_unique<engine::SettingsStore>(dataFolder / engine::SettingsStore::FILE_NAME));
    if (!engine::Services::Find<engine::WebTransport>())
        engine::Services::Set(std::make_unique<engine::WebTransport>());
}

engine::Engine& GameHost::StartGame(const std::function<void(engine::Engine&)>& prepare) {
    QuitGame();
    OpenStores();
    game::ResetRun();
    gameEngine = std::make_unique<engine::Engine>();
    game::RegisterScenes(gameEngine->Scenes());
    if (prepare) prepare(*gameEngine);
    gameEngine->Start(0);
    return *gameEngine;
}

void GameHost::SettleRequests() {
    auto* transport = engine::Services::Find<engine::WebTransport>();
    if (!transport || transport->IsIdle()) return;
    // Past the deadline the wait ends even with requests still unanswered.
    auto deadline = std::chrono::steady_clock::now() + SETTLE_LIMIT;
    while (!transport->IsIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void GameHost::QuitGame() {
    if (!gameEngine) return;
    // Goes before the stores, so OnDestroy code can still reach them.
    gameEngine.reset();
    engine::Services::Remove<engine::WebTransport>();
    engine::Services::Remove<engine::SettingsStore>();
    // The AR kit initialises once per run of the game.
    engine::Services::Remove<engine::ArKit>();
}

}  // namespace shell
