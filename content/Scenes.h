// The build list: the scenes of the game in build order, each with the function that builds
// its objects and sets their editor-set values.
#pragma once

#include "engine/core/Scene.h"

namespace game {

// Name of the start-up scene (build index 0); the main scene (build index 1) is MenuState's
// SCENE_NAME.
inline constexpr const char* START_UP_SCENE = "StartUp";

// Adds the game's scenes to the registry in build order: 0 start-up, 1 "Main".
void RegisterScenes(engine::SceneRegistry& registry);

// The start-up scene: the dataset copy, which then loads the main scene.
void BuildStartUpScene(engine::Scene& scene);
// The main scene: the game controller on a root that survives loads, with its fade, loading
// picture and the roster; the screens with their controllers; the menu's sound objects.
void BuildMainScene(engine::Scene& scene);

}  // namespace game
