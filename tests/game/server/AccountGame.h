// A fixture for the account's screens and the game controller's account work: the whole game
// (main scene with its screens, pop-ups and server controllers) booted against the in-process
// event server, a simulated Facebook login, the network up and the wall clock inside the
// event's dates. The server lists destination "101"
// ("Shopping Centro"), which asks for an event code.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/net/Network.h"
#include "engine/platform/FacebookSimulator.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/common/MessageManager.h"
#include "game/geo/DestinationController.h"
#include "game/server/ServerConfig.h"
#include "support/FakeEventServer.h"
#include "support/GameWorld.h"

namespace account_test {

using testing_support::AllowedDevice;
using testing_support::Code;
using testing_support::FakeEventServer;
using testing_support::SeenRequest;

inline nlohmann::json Destination101() {
    return {{"id", 101},
            {"title", {{"rendered", "Shopping Centro"}}},
            {"destinos_ravok_initial_date", "01/12/2026"},
            {"destinos_ravok_final_date", "31/12/2026"},
            {"destinos_ravok_latitude", -23.5505},
            {"destinos_ravok_longitude", -46.6333},
            {"destinos_ravok_use_passwords", "1"},
            {"destinos_ravok_minimum_distance", "1000"}};
}

class AccountGame : public testing_support::GameWorld {
protected:
    AccountGame() {
        engine::Services::Set(std::make_unique<engine::Network>(
            engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA));
        engine::Clock().Set({2026, 12, 20, 10, 0, 0, 0});
        Device().Platform = engine::RuntimePlatform::ANDROID;
        Device().UniqueIdentifier = "TEST-DEVICE-0001";
        Facebook =
            &static_cast<engine::FacebookSimulator&>(engine::Services::Set<engine::FacebookLogin>(
                std::make_unique<engine::FacebookSimulator>()));
        Server.SetList("destinos", nlohmann::json::array({Destination101()}));
        ServerSettings = {Server.BaseUrl(), "jogador", "abcd efgh ijkl mnop qrst uvwx"};
    }

    // Starts the game with these registration and hero settings and steps until the
    // introduction has routed and the machine is idle.
    void Boot(const std::string& registered, const std::string& hero) {
        game::ServerConfig::Install(ServerSettings);
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, registered);
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, hero);
        StartGame();
        // The start-up scene copies the dataset on worker threads before the main scene loads.
        EXPECT_TRUE(StepUntil([this] {
            return CurrentState() > static_cast<int>(game::GameStateEnum::INTRODUCTION);
        }));
        StepUntilIdle();
    }

    // Steps until the main scene's destination controller has its catalogue and has chosen the
    // near destination.
    game::DestinationController& WaitForDestinations() {
        EXPECT_TRUE(StepUntil([] {
            auto* d = game::DestinationController::Instance.Get();
            return d && d->NearDestiny && d->AllowedHunting;
        }));
        return *game::DestinationController::Instance;
    }

    game::MessageManager& Messages() { return *game::MessageManager::Instance; }

    // Lets every pop-up on screen or waiting go, so the next one is queued afresh.
    void ClearMessages() {
        StepUntil([this] { return Messages().Messages.empty() && !Messages().IsRunning; }, 30);
    }

    FakeEventServer Server;
    // The server the game talks to: the in-process one unless a suite says otherwise.
    game::ServerConfig ServerSettings;
    engine::FacebookSimulator* Facebook = nullptr;
};

}  // namespace account_test
