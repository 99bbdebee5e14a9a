// The villain hunt, a scene of its own. Hunt and capture alternate without the screen lighting
// up in between: the capture scene fades itself, so neither side fades on that edge.
#pragma once

#include "game/app/GameState.h"
#include "game/common/SceneNames.h"

namespace game {

class HuntState : public GameState {
public:
    static constexpr const char* SCENE_NAME = SceneNames::HUNT;

    HuntState() : GameState(GameStateEnum::HUNT) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
