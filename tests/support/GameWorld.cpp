#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/Folders.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"

namespace testing_support {

namespace {
// The main scene's build index.
constexpr int MAIN_SCENE = 1;
}  // namespace

GameWorld::GameWorld() : dataFolder(root / "data") {
    engine::Services::Set(std::make_unique<engine::Folders>(dataFolder));
    engine::Services::Set(
        std::make_unique<engine::SettingsStore>(dataFolder / engine::SettingsStore::FILE_NAME));
    engine::Services::Set(std::make_unique<engine::WebTransport>());
    engine::Services::Set(
        std::make_unique<engine::Network>(engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA));
    device = &engine::Services::Set(std::make_unique<engine::DeviceInfo>());
    game::RegisterScenes(Engine().Scenes());
    // This world has no event server: the game says so each time it would ask one, and a
    // scene built without the server's client says it keeps the stored destinations.
    Log.Expect("no event server is configured");
    Log.Expect("[Destinations] No event server client in the scene");
}

void GameWorld::StartGame() { Engine().Start(0); }

void GameWorld::BootToMenu(const std::string& hero) {
    SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
    SetSetting(game::CharacterState::CHOOSEN_CHARACTER, hero);
    StartGame();
    StepSeconds(4);
    ASSERT_EQ(CurrentState(), static_cast<int>(game::GameStateEnum::MENU));
}

void GameWorld::BuildEveryScene(const std::function<void(const std::string& scene)>& check) {
    // As in the game, the main scene's game controller starts first and survives the others.
    Engine().Start(MAIN_SCENE);
    StepFrames(1);
    check(Engine().Scenes().NameAt(MAIN_SCENE));
    for (int index = 0; index < Engine().Scenes().Count(); ++index) {
        if (index == MAIN_SCENE) continue;
        Engine().Start(index);
        check(Engine().Scenes().NameAt(index));
    }
    // A scene built without the game's flow misses what the flow gives it (the game
    // controller, a chosen villain); what it says of that is not the check's matter.
    Log.Errors();
}

std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.Name;
    for (const engine::GameObject* above = object.Parent(); above; above = above->Parent())
        path = above->Name + "/" + path;
    return path;
}

void GameWorld::ChangeStateAndWait(game::GameStateEnum state) {
    Controller().ChangeState(state);
    StepUntilIdle();
}

void GameWorld::StepUntilIdle(double maxSeconds) {
    double end = Engine().UnscaledTime() + maxSeconds;
    do StepFrames(1);
    while (Engine().UnscaledTime() < end &&
           (!game::GameController::Instance || !Controller().StateMachine ||
            Controller().StateMachine->IsInTransition()));
}

bool GameWorld::Tap(const std::string& name) {
    engine::GameObject* control = Engine().Find(name);
    if (!control) return false;
    glm::vec2 at = engine::ScreenRectOf(*control).Center();
    engine::Input::Of(Engine()).FeedTouchDown(0, at);
    StepFrames(1);
    engine::Input::Of(Engine()).FeedTouchUp(0, at);
    StepFrames(1);
    return true;
}

void GameWorld::PressBack() {
    engine::Input::Of(Engine()).FeedKeyDown(engine::KeyCode::ESCAPE);
    StepFrames(1);
    engine::Input::Of(Engine()).FeedKeyUp(engine::KeyCode::ESCAPE);
    StepFrames(1);
}

void GameWorld::RestartGame() {
    RestartEngine();
    game::RegisterScenes(Engine().Scenes());
}

game::GameController& GameWorld::Controller() { return *game::GameController::Instance; }

int GameWorld::CurrentState() {
    if (!game::GameController::Instance || !Controller().StateMachine) return -1;
    game::GameState* state = Controller().StateMachine->GetCurrentState();
    return state ? static_cast<int>(state->State) : -1;
}

std::string GameWorld::Setting(const std::string& key) { return engine::Settings().GetString(key); }

void GameWorld::SetSetting(const std::string& key, const std::string& value) {
    engine::Settings().SetString(key, value);
}

}  // namespace testing_support
