// The two capture arenas, "Capture" (3D) and "CaptureAR": camera, the villain's targets, the
// hero's hand and projectile, the match's controls and texts, its sounds and hints.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

// Builds an arena in the scene and returns its canvas (the scene list adds the safety warning
// to the 3D one).
engine::GameObject& BuildCaptureArena(engine::Scene& scene, bool ar);

}  // namespace game
