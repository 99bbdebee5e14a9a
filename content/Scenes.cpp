/*
 * Fills the scene registry; the order of the calls sets the build order.
 */
#include "content/Scenes.h"

#include "game/app/states/MenuState.h"

namespace game {

void RegisterScenes(engine::SceneRegistry& registry) {
    registry.Add(START_UP_SCENE, BuildStartUpScene);
    registry.Add(MenuState::SCENE_NAME, BuildMainScene);
    RegisterModeScenes(registry);
}

}  // namespace game
