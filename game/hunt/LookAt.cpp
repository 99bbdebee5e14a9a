#include "game/hunt/LookAt.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void LookAt::Start() {
    engine::GameObject& own = Owner();
    turned = own.Parent() ? own.Parent() : &own;
}

void LookAt::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !turned) return;
    engine::Transform& transform = turned->GetTransform();
    glm::vec3 toCamera = camera->GetTransform().Position() - transform.Position();
    const glm::vec3 up(0, 1, 0);
    if (glm::length(toCamera) < 1e-6f) return;
    toCamera = glm::normalize(toCamera);
    // Straight above or below there is no turn about the up axis to choose.
    if (glm::length(glm::cross(up, toCamera)) < 1e-6f) return;
    // Objects look along their +z, as cameras do.
    transform.SetRotation(glm::quatLookAtLH(toCamera, up));
}

}  // namespace game
