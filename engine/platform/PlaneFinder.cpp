#include "engine/platform/PlaneFinder.h"

#include <cmath>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

std::optional<glm::vec3> PlaneFinder::HitTest(glm::vec2 screenPixel) const {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screenPixel);
    // Only a ray going down reaches the floor, and only in front of the camera.
    if (ray.Direction.y >= -1e-4f || ray.Origin.y <= FloorHeight) return std::nullopt;
    const float distance = (FloorHeight - ray.Origin.y) / ray.Direction.y;
    return ray.GetPoint(distance);
}

void PlaneFinder::Update() {
    const DeviceInfo& device = Device();
    currentHit = HitTest({HitTestPoint.x * static_cast<float>(device.ScreenWidth),
                          HitTestPoint.y * static_cast<float>(device.ScreenHeight)});
    if (!PlaneIndicator) return;
    PlaneIndicator->SetActive(currentHit.has_value());
    if (currentHit) PlaneIndicator->GetTransform().SetPosition(*currentHit);
}

void PlaneFinder::OnInputReceived(glm::vec2) {
    // A plane finder that is switched off is not looking for the floor.
    if (!IsActiveAndEnabled()) return;
    if (!AnchorStage) {
        Debug::Log("[AR] The plane finder has no anchor stage; nothing placed");
        return;
    }
    if (!currentHit) {
        Debug::Log("[AR] No floor found where the content would go; nothing placed");
        return;
    }
    AnchorStage->Place(*currentHit);
    contentPlaced.Raise(Owner());
}

}  // namespace engine
