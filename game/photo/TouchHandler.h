// The photo mode's finger gestures on the character: one finger drags it (screen mode: sideways
// and in depth; free AR: in depth) or turns it (ground plane), two fingers pinch to scale and
// twist to turn, and without a floor a clean tap turns the view back to the character.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class TouchHandler : public engine::Behaviour {
public:
    // Single touches this part of the screen's height from the bottom are the buttons'.
    static constexpr float BOTTOM_STRIP = 0.175f;
    // The scale range follows the distance to the camera over this span.
    static constexpr float SCALE_DISTANCE_SPAN = 75.0f;
    static constexpr float NEAR_SCALE_MIN = 0.125f;
    static constexpr float FAR_SCALE_MIN = 2.0f;
    static constexpr float NEAR_SCALE_MAX = 0.75f;
    static constexpr float FAR_SCALE_MAX = 12.0f;
    static constexpr float FREE_AR_SCALE_FACTOR = 3.0f;
    static constexpr float DRAG_DEPTH_PER_PIXEL = 0.0035f;
    static constexpr float DRAG_SIDEWAYS_PER_PIXEL = 0.00135f;
    static constexpr float SLIDE_DEGREES_PER_PIXEL = 0.05f * 3.0f;
    static constexpr float TWIST_FACTOR = 3.0f;

    // Editor-set values.
    engine::Ref<engine::GameObject> m_AugmentationObject;  // the object the gestures move
    bool enablePosition = true;
    bool enableRotation = true;
    bool enablePinchScaling = true;
    bool enableRotationWithSlideX = false;
    float positionRangeMin = -10.0f;  // bounds of the object's local depth when dragged
    float positionRangeMax = 10.0f;
    // Bounds of its uniform scale; recomputed each frame when position and pinch are both on.
    float scaleRangeMin = 0.1f;
    float scaleRangeMax = 10.0f;

    // Records the object's pose and the shadow distance.
    void Awake() override;
    // Puts the object back as it was recorded (screen mode: also its scale and place).
    void OnEnable() override;
    void Update() override;

private:
    void UpdateScaleRange(engine::Transform& object, bool freeAr);
    void Drag(engine::Transform& object, glm::vec2 delta, bool screenMode);
    void TwoFingers(engine::Transform& object);

    bool isFirstFrameWithTwoTouches = true;
    float cachedTouchAngle = 0;
    float cachedTouchDistance = 0;
    float cachedAugmentationScale = 1;
    glm::vec3 cachedAugmentationRotation{0.0f};
    float initialScale = 1;
    glm::vec3 initialRotation{0.0f};
    glm::vec3 initialPosition{0.0f};
    float initialShadowDistance = 0;
    bool touchMoved = true;
};

}  // namespace game
