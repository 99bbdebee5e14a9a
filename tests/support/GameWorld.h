// A fixture for game-level tests: a temporary data folder with its settings store, the folders
// and web transport services, the device's platform, and the content's build list registered.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "game/common/GameStateEnum.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {
class GameController;
class GameState;
}  // namespace game

namespace testing_support {

class GameWorld : public TestWorld {
protected:
    GameWorld();

    // Boots the start-up scene (build index 0), as the player does.
    void StartGame();
    // Boots as a registered player with that hero chosen and steps through the introduction
    // until the menu is shown (a failed assertion when it is not).
    void BootToMenu(const std::string& hero = "ravok");
    // Requests the state through the game controller and steps until the machine is idle.
    void ChangeStateAndWait(game::GameStateEnum state);
    // Steps frames until the state machine is idle in a state (at most that many seconds).
    void StepUntilIdle(double maxSeconds = 10);
    // Taps the active object with that name as a finger does (down on its centre, a frame, up,
    // a frame); false when there is no such object.
    bool Tap(const std::string& name);
    // Presses and releases the back key, a frame each.
    void PressBack();
    // Builds each scene of the build list in turn and runs check on it with the scene's name:
    // the main scene first, its game controller started (it survives the others, as in the
    // game). The errors of scenes built out of the game's flow are looked at.
    void BuildEveryScene(const std::function<void(const std::string& scene)>& check);
    // Destroys the engine and makes a new one with the build list registered again.
    void RestartGame();

    game::GameController& Controller();
    // The current state's number, or -1 when there is no current state.
    int CurrentState();
    // The settings key's text (convenience over engine::Settings()).
    std::string Setting(const std::string& key);
    void SetSetting(const std::string& key, const std::string& value);

    const std::filesystem::path& DataFolder() const { return dataFolder; }
    engine::DeviceInfo& Device() { return *device; }

private:
    TempFolder root;
    std::filesystem::path dataFolder;
    engine::DeviceInfo* device;
};

// The object's names from its root down ("MainCanvas/MenuScreen/Panel/HuntButton").
std::string ObjectPath(const engine::GameObject& object);

}  // namespace testing_support
