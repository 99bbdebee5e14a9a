// The capture mini-game, a scene of its own that fades itself in; also the settings key of the
// villain being captured.
#pragma once

#include "game/app/GameState.h"
#include "game/common/SceneNames.h"
#include "game/common/StoredKeys.h"

namespace game {

class CaptureState : public GameState {
public:
    static constexpr const char* SCENE_NAME = SceneNames::CAPTURE;
    // The same match in augmented reality; the capture scene switches to it by itself.
    static constexpr const char* AR_SCENE_NAME = SceneNames::CAPTURE_AR;
    // ID of the villain the player tapped on the hunt map.
    static constexpr const char* CURRENT_CHARACTER_TO_SAVE =
        StoredKeys::CURRENT_CHARACTER_TO_SAVE.Name.data();

    CaptureState() : GameState(GameStateEnum::CAPTURE) {}
    engine::Task Enter(GameStateEnum oldState) override;
    engine::Task Exit(GameStateEnum newState) override;
};

}  // namespace game
