/*
 * Moves, turns and scales one object by touch, within limits that follow its distance from the
 * camera. Update first refreshes those limits, then sorts the touches: a tap recentres the rig
 * outside ground-plane mode, one finger drags or turns, and two fingers twist and pinch.
 * Two-finger changes are measured from values cached before the gesture, so they do not pile up
 * from frame to frame.
 */
#include "game/photo/TouchHandler.h"

#include <cmath>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "game/photo/TakePhotoManager.h"
#include "game/photo/TapTracker.h"

namespace game {

using engine::Input;
using engine::Mathf;

void TouchHandler::Awake() {
    if (!m_AugmentationObject) return;
    const engine::Transform& object = m_AugmentationObject->GetTransform();
    // The x scale stands for all three axes, as every scale set here is uniform.
    initialScale = object.LocalScale().x;
    initialRotation = object.LocalEulerAngles();
    initialPosition = object.LocalPosition();
    initialShadowDistance = engine::QualitySettings::ShadowDistance();
}

void TouchHandler::OnEnable() {
    if (!m_AugmentationObject) return;
    engine::Transform& object = m_AugmentationObject->GetTransform();
    TakePhotoManager* manager = TakePhotoManager::Instance.Get();
    // In AR the place and size come from TakePhotoManager, so only screen mode goes back to the
    // values noted in Awake.
    if (manager && !manager->IsAR) {
        object.SetLocalScale(glm::vec3(initialScale));
        object.SetLocalPosition(initialPosition);
    }
    object.SetLocalEulerAngles(initialRotation);
    engine::QualitySettings::SetShadowDistance(initialShadowDistance);
    // A finger already down when the object appears is no tap.
    touchMoved = true;
}

void TouchHandler::Update() {
    if (!m_AugmentationObject) return;
    engine::Transform& object = m_AugmentationObject->GetTransform();
    TakePhotoManager* manager = TakePhotoManager::Instance.Get();
    const bool isAR = manager && manager->IsAR;
    const bool groundPlane = manager && manager->IsGroundedPlaneSupported();
    const bool freeAr = isAR && !groundPlane;

    // Runs ahead of the early returns, so the limits and the shadow distance keep up with the
    // camera even without a touch.
    if (enablePosition && enablePinchScaling) UpdateScaleRange(object, freeAr);

    const std::vector<engine::Touch>& touches = Input::Touches();
    const size_t count = touches.size();
    if (manager && manager->CharacterSelectorOpened()) return;
    const float height = static_cast<float>(engine::Device().ScreenHeight);
    if (count == 1 && touches[0].Position.y / height < BOTTOM_STRIP) return;

    // With floor support, taps are left to ARInputListener. Any other number of fingers spoils the
    // candidate, so the finger left over from a pinch does not recentre the view.
    if (!groundPlane && count == 1) {
        if (FollowTap(touches[0], touchMoved)) {
            engine::Debug::Log("Recenter");
            RecentreCameraRig();
        }
    } else {
        touchMoved = true;
    }

    // Dragging comes before turning when both are enabled. On the floor in AR it is skipped, and
    // one finger can only turn the object.
    if (enablePosition && count == 1 && !(isAR && groundPlane)) {
        Drag(object, touches[0].DeltaPosition, !isAR);
        return;
    }
    if (enableRotationWithSlideX && count == 1) {
        const glm::vec3 euler = object.LocalEulerAngles();
        object.SetLocalEulerAngles(
            {euler.x, euler.y - touches[0].DeltaPosition.x * SLIDE_DEGREES_PER_PIXEL, euler.z});
        return;
    }
    if (count == 2) {
        TwoFingers(object);
    } else if (count < 2) {
        // Notes the state a pinch will start from; TwoFingers measures against it and not against
        // its own last result.
        cachedAugmentationScale = object.LocalScale().x;
        cachedAugmentationRotation = object.LocalEulerAngles();
        isFirstFrameWithTwoTouches = true;
    }
}

void TouchHandler::UpdateScaleRange(engine::Transform& object, bool freeAr) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const float distance = glm::length(camera->GetTransform().Position() - object.Position());
    engine::QualitySettings::SetShadowDistance(distance + object.LocalScale().x);
    // At distance 0 the near limits hold, at half of SCALE_DISTANCE_SPAN the midpoint between near
    // and far, and from the full span on the far limits.
    const float t = Mathf::Clamp01(Mathf::InverseLerp(0.0f, SCALE_DISTANCE_SPAN, distance));
    scaleRangeMin = Mathf::Lerp(NEAR_SCALE_MIN, FAR_SCALE_MIN, t);
    scaleRangeMax = Mathf::Lerp(NEAR_SCALE_MAX, FAR_SCALE_MAX, t);
    if (freeAr) {
        scaleRangeMin *= FREE_AR_SCALE_FACTOR;
        scaleRangeMax *= FREE_AR_SCALE_FACTOR;
    }
}

void TouchHandler::Drag(engine::Transform& object, glm::vec2 delta, bool screenMode) {
    const glm::vec3 position = object.LocalPosition();
    const float depthStep = delta.y * DRAG_DEPTH_PER_PIXEL;
    // The same upward drag lowers z in screen mode and raises it in free AR, where x stays fixed.
    const float z = Mathf::Clamp(screenMode ? position.z - depthStep : position.z + depthStep,
                                 positionRangeMin, positionRangeMax);
    const float x = screenMode ? position.x - delta.x * DRAG_SIDEWAYS_PER_PIXEL : position.x;
    object.SetLocalPosition({x, position.y, z});
    // The limits move with distance, so a scale that was allowed before may now lie outside them.
    const float scale = object.LocalScale().x;
    if (scale < scaleRangeMin)
        object.SetLocalScale(glm::vec3(scaleRangeMin));
    else if (scale > scaleRangeMax)
        object.SetLocalScale(glm::vec3(scaleRangeMax));
}

void TouchHandler::TwoFingers(engine::Transform& object) {
    const glm::vec2 p0 = Input::GetTouch(0).Position;
    const glm::vec2 p1 = Input::GetTouch(1).Position;
    const float distance = glm::length(p0 - p1);
    const float angle = std::atan2(p0.y - p1.y, p0.x - p1.x) * Mathf::RAD2DEG;
    // The first frame becomes its own reference: the ratio is 1 and the twist 0, so the object
    // does not jump. If the fingers then spread from 200 to 300 pixels, a cached scale of 2
    // becomes 3 before clamping.
    if (isFirstFrameWithTwoTouches) {
        cachedTouchAngle = angle;
        cachedTouchDistance = distance;
        isFirstFrameWithTwoTouches = false;
    }
    // Two fingers that began on one point give no reference distance: the scale stays.
    const float ratio = cachedTouchDistance > 0 ? distance / cachedTouchDistance : 1.0f;
    const float scale = Mathf::Clamp(cachedAugmentationScale * ratio, scaleRangeMin, scaleRangeMax);
    if (!enableRotation) return;
    object.SetLocalEulerAngles(cachedAugmentationRotation -
                               glm::vec3(0.0f, (angle - cachedTouchAngle) * TWIST_FACTOR, 0.0f));
    if (enablePinchScaling) object.SetLocalScale(glm::vec3(scale));
}

}  // namespace game
