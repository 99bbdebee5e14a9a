// The photo mode's three scenes: screen mode ("TakePicture"), free AR ("TakePictureAR") and
// ground plane ("TakePictureARGroundPlane").
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

enum class PhotoVariant { SCREEN, FREE_AR, GROUND_PLANE };

// Layer of the ground plane's indicator, which pictures leave out.
inline constexpr int PLANE_INDICATOR_LAYER = 8;

// Builds the camera rig, every roster character, the photo manager and its canvas (selector,
// buttons, picture, hints, ARCore request) for the variant; returns the canvas, to which the
// screen mode adds its safety warning.
engine::GameObject& BuildPhotoScene(engine::Scene& scene, PhotoVariant variant);

}  // namespace game
