#include "shell/web/TestState.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/common/Character.h"
#include "game/common/MessageManager.h"
#include "game/hunt/HuntScene.h"

namespace shell {

namespace {

// clang-format off
EM_JS(int, ravok_test_wanted, (), {
    return new URLSearchParams(location.search).has('teste') ? 1 : 0;
});
// clang-format on

}  // namespace

bool TestState::Wanted() { return ravok_test_wanted() != 0; }

TestState::TestState() {
    observer = engine::Settings().OnWrite([this](const engine::SettingsWrite& write) {
        if (write.Type == engine::SettingsWrite::Kind::DELETED)
            written.erase(std::string(write.Key));
        else
            written[std::string(write.Key)] = std::string(write.Value);
    });
}

TestState::~TestState() {
    if (engine::SettingsStore* store = engine::Services::Find<engine::SettingsStore>())
        store->RemoveWriteObserver(observer);
}

void TestState::AfterFrame(engine::Engine&) {
    game::MessageManager* manager = game::MessageManager::Instance.Get();
    if (!manager) return;
    if (manager->IsRunning && !messageRunning && !manager->Messages.empty()) {
        const game::MessageManager::Message& front = manager->Messages.front();
        const game::MessageItem* panel = front.MessageItem.Get();
        std::string kind = panel == manager->CaptureHeroMessage.Get() ? "hero"
                           : panel == manager->ErrorMessage.Get()     ? "error"
                                                                      : "success";
        messages.push_back({kind, front.Title, front.Description});
    }
    messageRunning = manager->IsRunning;
}

std::string TestState::Json(engine::Engine& game) const {
    nlohmann::json state;
    game::GameController* controller = game::GameController::Instance.Get();
    game::GameState* current = controller && controller->StateMachine
                                   ? controller->StateMachine->GetCurrentState()
                                   : nullptr;
    state["state"] = current ? game::ToString(current->State) : "";
    state["transition"] =
        controller && controller->StateMachine && controller->StateMachine->IsInTransition();
    game::ScreenManager* screens = game::ScreenManager::Instance.Get();
    state["screen"] = screens ? game::ToString(screens->CurrentScreen) : "";
    engine::Scene* scene = game.ActiveScene();
    state["scene"] = scene ? scene->Name() : "";
    nlohmann::json popups = nlohmann::json::array();
    for (const Message& m : messages)
        popups.push_back({{"panel", m.Panel}, {"title", m.Title}, {"body", m.Body}});
    state["popups"] = popups;
    state["settings"] = written;
    state["villains"] = game::HuntScene::ElementsToHunt().size();
    nlohmann::json captured = nlohmann::json::array();
    for (game::Character* character : game.FindObjectsOfType<game::Character>(true))
        if (character->IsCaptured()) captured.push_back(character->ID);
    state["captured"] = captured;
    state["device"] = engine::Device().UniqueIdentifier;
    return state.dump();
}

}  // namespace shell
