// A fixture for the account controllers: the client fixture's engine, settings and network,
// the in-process event server, an Authorization configured for it, and the device
// "TEST-DEVICE-0001".
#pragma once

#include <memory>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "game/server/Authorization.h"
#include "game/server/ServerConfig.h"
#include "support/FakeEventServer.h"
#include "tests/game/server/ServerWorld.h"

namespace account_test {

using testing_support::AllowedDevice;
using testing_support::Code;
using testing_support::FakeEventServer;
using testing_support::SeenRequest;

inline const std::string DEVICE = "TEST-DEVICE-0001";

class AccountWorld : public game::ServerWorld {
protected:
    AccountWorld() {
        game::ServerConfig::Install(
            game::ServerConfig{Server.BaseUrl(), "jogador", "abcd efgh ijkl mnop qrst uvwx"});
        auto device = std::make_unique<engine::DeviceInfo>();
        device->Platform = engine::RuntimePlatform::ANDROID;
        device->UniqueIdentifier = DEVICE;
        engine::Services::Set(std::move(device));
        Auth = &AddAuthorization();
    }

    // Adds a controller on an object of its own, as the main scene holds one.
    template <class T>
    T& Add(const std::string& name) {
        return Engine().CreateObject(name).AddComponent<T>();
    }

    FakeEventServer Server;
    game::Authorization* Auth = nullptr;
};

}  // namespace account_test
