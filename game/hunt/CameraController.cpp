#include "game/hunt/CameraController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

void CameraController::Awake() { Instance = this; }

void CameraController::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const float dt = engine::Time::DeltaTime();
    using engine::Mathf;

    // One velocity for the frame, shared by size and roll: a zoom under way nudges the roll.
    float velocity = 0;
    camera->OrthographicSize =
        Mathf::SmoothDamp(camera->OrthographicSize, targetSize, velocity, smooth, dt);

    engine::Transform& cameraTransform = camera->GetTransform();
    if (engine::Transform* rig = cameraTransform.Parent(); rig && orbitSpeed != 0) {
        glm::quat turn = glm::angleAxis(orbitSpeed * dt * Mathf::DEG2RAD, glm::vec3(0, 1, 0));
        rig->SetPosition(turn * rig->Position());
        rig->SetRotation(turn * rig->Rotation());
    }
    float orbitVelocity = 0;
    orbitSpeed = Mathf::SmoothDamp(orbitSpeed, 0.0f, orbitVelocity, ORBIT_SMOOTH, dt);

    // Along the shorter arc toward the target, which itself is not wrapped.
    const float roll = cameraTransform.EulerAngles().z;
    const float target = roll + Mathf::DeltaAngle(roll, targetZRotation);
    const float eased = Mathf::SmoothDamp(roll, target, velocity, smooth, dt);
    cameraTransform.SetLocalEulerAngles({0, 0, eased});
}

}  // namespace game
