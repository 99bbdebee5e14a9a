/*
 * Puts an anchor at a fixed place in the world and reveals its sprites. A repeated call moves it
 * again.
 */
#include "engine/platform/AnchorBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void AnchorBehaviour::Place(const glm::vec3& world) {
    Transform& transform = GetTransform();
    // Detached first, so a former parent's later movement no longer carries the anchor along.
    transform.SetParent(nullptr);
    transform.SetPosition(world);
    transform.SetRotation(glm::quat(1, 0, 0, 0));
    for (SpriteRenderer* renderer : GetComponentsInChildren<SpriteRenderer>(true))
        renderer->SetEnabled(true);
    placed = true;
}

}  // namespace engine
