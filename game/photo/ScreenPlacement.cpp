/*
 * Lays out a screen mode figure in two independent steps. PlacementForAspect turns the screen's
 * proportions into a scale and a side offset, and KeepAcrossView then corrects the placed holder
 * by measuring its pictures in pixels.
 */
#include "game/photo/ScreenPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace game {

namespace {
constexpr float SQUARE_ASPECT = 1.3f;
constexpr float TALL_ASPECT = 2.17f;
}  // namespace

ScreenPlacement PlacementForAspect(float heightOverWidth) {
    using engine::Mathf;
    // A 1080 by 1920 screen has r = 1.78, so t = 0.48 / 0.87 = 0.55, which gives scale 2.73 and
    // offset 0.23.
    const float t = Mathf::Clamp01(Mathf::InverseLerp(SQUARE_ASPECT, TALL_ASPECT, heightOverWidth));
    return {Mathf::Lerp(3.0f, 2.5f, t), Mathf::Lerp(0.5f, 0.0f, t)};
}

void KeepAcrossView(const engine::Camera& camera, engine::Transform& holder,
                    const engine::GameObject& figure) {
    // The pictures' corners in screen pixels, as the world renderer draws them.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float depth = 0;
    for (const engine::SpriteRenderer* sprite :
         figure.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!sprite->GetSprite() || sprite->GetSprite()->GetRect().Height <= 0) continue;
        const auto& rect = sprite->GetSprite()->GetRect();
        const float h = engine::WorldRenderer::SPRITE_HEIGHT;
        const float w = h * rect.Width / rect.Height;
        const glm::mat4 world = sprite->GetTransform().LocalToWorldMatrix();
        for (float x : {-w / 2, w / 2})
            for (float y : {-h / 2, h / 2}) {
                glm::vec3 screen =
                    camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(x, y, 0, 1)));
                left = std::min(left, screen.x);
                right = std::max(right, screen.x);
                // A shift sized for the farthest corner moves the nearer ones by at least as many
                // pixels.
                depth = std::max(depth, screen.z);
            }
    }
    // With no picture measured, left is still above right and the holder stays put.
    if (left > right || depth <= 0) return;
    const float width = static_cast<float>(camera.PixelWidth());
    float shift = 0;  // pixels to the right
    // On a view 1080 wide, edges at -40 and 500 shift by 40, and edges at 600 and 1150 by -70.
    if (right - left >= width)
        shift = width / 2 - (left + right) / 2;
    else if (left < 0)
        shift = -left;
    else if (right > width)
        shift = width - right;
    if (shift == 0) return;
    // Pixels to units at the pictures' depth, where a pixel is widest.
    const float unitsPerPixel = 2.0f * depth * std::tan(glm::radians(camera.FieldOfView) / 2) /
                                static_cast<float>(camera.PixelHeight());
    holder.SetPosition(holder.Position() + camera.GetTransform().Right() * (shift * unitsPerPixel));
}

}  // namespace game
