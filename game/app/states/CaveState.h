// The AR cave, a scene of its own that fades itself in; it is played in landscape, and leaving
// it turns the screen upright again.
#pragma once

#include "game/app/GameState.h"
#include "game/common/SceneNames.h"

namespace game {

class CaveState : public GameState {
public:
    static constexpr const char* SCENE_NAME = SceneNames::CAVE;

    CaveState() : GameState(GameStateEnum::CAVE) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
