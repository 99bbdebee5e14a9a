/*
 * Sets up the start-up scene as one object with one component.
 */
#include "content/Scenes.h"
#include "game/app/ObbExtractor.h"

namespace game {

void BuildStartUpScene(engine::Scene& scene) {
    scene.CreateObject("ObbExtractor").AddComponent<ObbExtractor>();
}

}  // namespace game
