// Eases the hunt map's orthographic camera toward the zoom and roll the gestures ask for, and
// turns the camera's rig by an orbit speed that dies away. Gestures only move the targets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CameraController : public engine::Behaviour {
public:
    // The controller woken last; the gesture handlers act on it.
    static inline engine::Ref<CameraController> Instance;
    // Seconds the orbit speed takes to die away.
    static constexpr float ORBIT_SMOOTH = 0.2f;

    // Editor-set values, with the scene's starting targets.
    float targetSize = 100;     // half the visible map height, metres
    float smooth = 0.03f;       // smoothing time of size and roll, seconds
    float minZoom = 80;         // smallest size a stretch reaches
    float maxZoom = 120;        // largest size a pinch reaches
    float zoomCoeff = 1;        // metres of size per millimetre of pinch or stretch
    float targetZRotation = 0;  // roll in degrees, not wrapped
    float rotCoeff = 1;         // degrees per millimetre of pan, or per 2 degrees of twist
    float orbitSpeed = 0;       // degrees per second the rig turns about the world's y axis

    void Awake() override;
    void Update() override;
};

}  // namespace game
