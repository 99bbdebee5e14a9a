// A fixture for the event server client: the engine with an Authorization in an empty scene,
// a settings store in a temporary folder, a network that can be cut and a web transport with
// chosen limits on a clock of the test's. Requests run on worker threads, so stepping waits in
// real time for their answers too.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/Folders.h"
#include "engine/storage/SettingsStore.h"
#include "game/server/Authorization.h"
#include "game/server/ServerConfig.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/TransportClock.h"

namespace game {

class ServerWorld : public testing_support::TestWorld {
protected:
    // The transport's clock is the test's (TransportClock); it moves only when a test moves it.
    explicit ServerWorld(engine::WebTransportSettings transport = {}) {
        transport.Clock = clock.Function();
        engine::Services::Set(std::make_unique<engine::Folders>(temp / "data"));
        engine::Services::Set(std::make_unique<engine::SettingsStore>(
            temp / "data" / engine::SettingsStore::FILE_NAME));
        network = &engine::Services::Set(std::make_unique<engine::Network>(
            engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA));
        this->transport = &engine::Services::Set(std::make_unique<engine::WebTransport>(transport));
        StartEmptyScene();
    }

    // Adds an Authorization on a new object, as the main scene holds one.
    Authorization& AddAuthorization() {
        return Engine().CreateObject("Authorization").AddComponent<Authorization>();
    }

    // Starts the task on the behaviour and steps until it has ended.
    bool Run(engine::Behaviour& owner, engine::Task task, double wallSeconds = 10) {
        engine::TaskHandle handle = owner.StartTask(std::move(task));
        return StepUntil([&] { return handle.Done(); }, wallSeconds);
    }
    // The same while the transport's clock moves on by a stall each frame: a stalled request
    // ends as soon as the transport sees it stalled, however long a stall is.
    bool RunThroughStalls(engine::Behaviour& owner, engine::Task task) {
        engine::TaskHandle handle = owner.StartTask(std::move(task));
        return StepUntil(
            [&] {
                clock.Advance(transport->Config().StallTime, *transport);
                return handle.Done();
            },
            10);
    }

    testing_support::TransportClock clock;
    testing_support::TempFolder temp;
    engine::Network* network = nullptr;
    engine::WebTransport* transport = nullptr;
};

}  // namespace game
