/*
 * Maps between screen pixels and world points by way of a -1 to 1 range across the picture and
 * camera-local units, which depend on the lens type. ScreenToWorldPoint applies the object's
 * rotation and position last, and WorldToScreenPoint undoes the same steps in reverse, so a change
 * to one formula needs its mirror in the other. Rays are built from the first conversion, and
 * drawing goes to WorldRenderer through the target texture.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

namespace {
constexpr float MIN_DEPTH = 1e-6f;
}

int Camera::PixelWidth() const { return Device().ScreenWidth; }

int Camera::PixelHeight() const { return Device().ScreenHeight; }

float Camera::Aspect() const {
    int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    glm::vec3 local;
    if (Orthographic) {
        local = {ndcX * OrthographicSize * Aspect(), ndcY * OrthographicSize, screen.z};
    } else {
        // Half the view's height at depth 1: a field of view of 60 gives about 0.577, so the top
        // edge at depth 10 lies 5.77 units above the axis.
        const float tanHalf = std::tan(FieldOfView * 0.5f * Mathf::DEG2RAD);
        local = {ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float ndcX;
    float ndcY;
    if (Orthographic) {
        ndcX = local.x / (OrthographicSize * Aspect());
        ndcY = local.y / OrthographicSize;
    } else {
        const float tanHalf = std::tan(FieldOfView * 0.5f * Mathf::DEG2RAD);
        // Keeps the divisions below from hitting zero for a point level with the camera. Larger
        // negative depths pass unchanged, so points behind it come out mirrored; the returned z is
        // the unclamped one.
        const float depth = std::abs(local.z) < MIN_DEPTH ? MIN_DEPTH : local.z;
        ndcX = local.x / (depth * tanHalf * Aspect());
        ndcY = local.y / (depth * tanHalf);
    }
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 origin = ScreenToWorldPoint({screen, NearClipPlane});
    if (Orthographic) return {origin, GetTransform().Forward()};
    // Any positive depth gives the same direction, as perspective offsets grow in proportion to z.
    const glm::vec3 throughUnit = ScreenToWorldPoint({screen, 1.0f});
    return {origin, glm::normalize(throughUnit - GetTransform().Position())};
}

void Camera::Render() const {
    if (TargetTexture && TargetTexture->IsCreated())
        TargetTexture->Draw([this](RenderDevice& device) { WorldRenderer::Draw(*this, device); });
}

Camera* Camera::Main() {
    for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>())
        if (camera->Owner().Tag == "MainCamera" && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

}  // namespace engine
