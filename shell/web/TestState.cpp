/*
 * Gathers what a test needs to know about the running game into one JSON text. From construction
 * on, two subscriptions record the messages that appear and the web requests that complete; Json
 * joins these records with a fresh probe of the game, the device's values and the platform values
 * its caller hands in.
 */
#include "shell/web/TestState.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransport.h"
#include "engine/platform/Gyroscope.h"
#include "engine/ui/InputField.h"
#include "game/common/MessageManager.h"

namespace shell {

namespace {

// clang-format off
EM_JS(int, ravok_test_wanted, (), {
    return new URLSearchParams(location.search).has('teste') ? 1 : 0;
});
// clang-format on

}  // namespace

// Only the parameter's presence counts: "?teste" and "?teste=0" both turn it on.
bool TestState::Wanted() { return ravok_test_wanted() != 0; }

// The web transport must already be registered as a service here. Both handlers capture this, so
// the destructor has to take them off.
TestState::TestState() {
    messageWatch = game::MessageManager::Appeared().Subscribe(
        [this](const game::MessageManager::Appearance& shown) {
            messages.push_back(GameProbe::Record(shown));
        });
    requestWatch = engine::Services::Get<engine::WebTransport>().OnComplete(
        [this](const engine::WebRequest& request) {
            // Dropping the oldest entry before adding keeps the list at REQUESTS_KEPT at most,
            // oldest first.
            if (requests.size() == REQUESTS_KEPT) requests.erase(requests.begin());
            requests.push_back({{"method", request.Method()},
                                {"url", request.Url()},
                                {"status", request.ResponseCode()},
                                {"error", request.Error()},
                                {"picture", request.Picture() != nullptr}});
        });
}

TestState::~TestState() {
    game::MessageManager::Appeared().Unsubscribe(messageWatch);
    // Uses Find and checks the result, so the transport may be gone before this object is.
    if (auto* transport = engine::Services::Find<engine::WebTransport>())
        transport->RemoveOnComplete(requestWatch);
}

std::string TestState::Json(engine::Engine& game, const Platform& platform) const {
    // The snapshot is the base; a key set below replaces one of the same name in it.
    nlohmann::json state = GameProbe(game).Snapshot();
    nlohmann::json popups = nlohmann::json::array();
    for (const MessageRecord& m : messages)
        popups.push_back({{"panel", m.Panel}, {"title", m.Title}, {"body", m.Body}});
    state["popups"] = popups;
    state["settings"] = settings.Written();
    state["requests"] = requests;
    // What each text field of the scene holds, by its object's name.
    nlohmann::json fields = nlohmann::json::object();
    // Fields whose objects share a name share one entry, and the last one found wins.
    for (const engine::InputField* field : game.FindObjectsOfType<engine::InputField>())
        fields[field->Owner().Name] = field->GetText();
    state["fields"] = fields;
    const engine::DeviceInfo& device = engine::Device();
    state["device"] = device.UniqueIdentifier;
    state["screenSize"] = {device.ScreenWidth, device.ScreenHeight};
    const glm::quat& attitude = engine::Gyro().Attitude();
    // The order is w, x, y, z, so no rotation reads [1, 0, 0, 0].
    state["attitude"] = {attitude.w, attitude.x, attitude.y, attitude.z};
    state["picture"] = {platform.Picture.X, platform.Picture.Y, platform.Picture.Width,
                        platform.Picture.Height};
    state["camera"] = platform.Camera;
    state["turnOverlay"] = platform.TurnOverlay;
    state["keyboard"] = platform.Keyboard;
    return state.dump();
}

}  // namespace shell
