// The build list: the scenes of the game in build order, each with the function that builds
// its objects and sets their editor-set values.
#pragma once

#include "engine/core/Scene.h"

namespace game {

// Name of the start-up scene (build index 0); the main scene (build index 1) is MenuState's
// SCENE_NAME.
inline constexpr const char* START_UP_SCENE = "StartUp";

// Adds the game's scenes to the registry in build order: 0 start-up, 1 "Main", then the modes'
// scenes.
void RegisterScenes(engine::SceneRegistry& registry);

// The start-up scene: the dataset copy, which then loads the main scene.
void BuildStartUpScene(engine::Scene& scene);
// The main scene: the game controller on a root that survives loads, with its fade, loading
// picture and the roster; the screens with their controllers; the menu's sound objects.
void BuildMainScene(engine::Scene& scene);

// The cave (CaveScene.cpp): the AR camera, the four image targets with their scenes and
// controllers, their hints and the cave's controls.
void BuildCaveScene(engine::Scene& scene);

// Adds the modes' scenes in build order: "Hunt", "Capture", "CaptureAR", "TakePicture",
// "TakePictureAR", "TakePictureARGroundPlane", "Cave".
void RegisterModeScenes(engine::SceneRegistry& registry);

}  // namespace game
