// The AR photo mode, a scene of its own that fades itself in; entering it switches on the AR
// kit's camera, whose picture every photo scene shows.
#pragma once

#include "game/app/GameState.h"
#include "game/common/SceneNames.h"

namespace game {

class TakePhotoState : public GameState {
public:
    static constexpr const char* SCENE_NAME = SceneNames::TAKE_PICTURE;
    // The free AR and the ground-plane variants; the photo mode switches between the three.
    static constexpr const char* AR_SCENE_NAME = SceneNames::TAKE_PICTURE_AR;
    static constexpr const char* AR_GROUND_PLANE_SCENE_NAME =
        SceneNames::TAKE_PICTURE_AR_GROUND_PLANE;

    TakePhotoState() : GameState(GameStateEnum::TAKE_PHOTO) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
