// The main menu. Coming back from a state that has a scene of its own reloads the main scene
// and fades in; coming from another screen of the main scene only shows the menu again.
#pragma once

#include "game/app/GameState.h"
#include "game/common/SceneNames.h"

namespace game {

class MenuState : public GameState {
public:
    static constexpr const char* SCENE_NAME = SceneNames::MAIN;
    // Name of the object whose audio source is the menu's background sound.
    static constexpr const char* AMBIENCE_OBJECT = "Ambience";

    MenuState() : GameState(GameStateEnum::MENU) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
