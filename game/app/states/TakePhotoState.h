// The AR photo mode, a scene of its own that fades itself in.
#pragma once

#include "game/app/GameState.h"

namespace game {

class TakePhotoState : public GameState {
public:
    static constexpr const char* SCENE_NAME = "TakePicture";

    TakePhotoState() : GameState(GameStateEnum::TAKE_PHOTO) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
