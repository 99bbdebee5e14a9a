/*
 * Lays the tufts in two steps: static helpers work out a grid around the camera, then one tuft is
 * made for each free grid point and jittered. The unjittered points are remembered, so placing
 * again from a nearby camera fills only the gaps.
 */
#include "game/hunt/GrassController.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/device/ChangeQuality.h"

namespace game {

glm::vec2 GrassController::GridOrigin(glm::vec2 camera, float spacing) {
    // nearbyint rounds halves to even under the default rounding mode.
    float x = std::nearbyint(camera.x);
    // With a spacing of 10, a coordinate of 27.5 rounds to 28, loses its remainder 8 and gives 20;
    // -27 gives -20, because fmod keeps the sign.
    float y = std::nearbyint(camera.y);
    return {x - std::fmod(x, spacing), y - std::fmod(y, spacing)};
}

std::vector<glm::vec3> GrassController::GridPoints(glm::vec2 origin, float spacing) {
    std::vector<glm::vec3> points;
    if (!(spacing > 0)) return points;
    // A spacing of 10 keeps the offsets -10, 0 and 10 on each axis, so nine points; 2.5 scans -2
    // to 2 and keeps only 0.
    const int n = static_cast<int>(spacing);
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j)
            if (std::fmod(static_cast<float>(std::abs(i)), spacing) == 0 &&
                std::fmod(static_cast<float>(std::abs(j)), spacing) == 0)
                points.push_back(
                    {origin.x + static_cast<float>(i), origin.y + static_cast<float>(j), 1.0f});
    return points;
}

void GrassController::Start() { StartTask(PlaceOnce()); }

engine::Task GrassController::PlaceOnce() {
    PlaceGrass();
    co_await engine::NextFrame{};
}

void GrassController::PlaceGrass() {
    if (!(grassSpacing > 0)) {
        engine::Debug::LogError("[Hunt] The grass spacing must be above 0; no grass is laid.");
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    glm::vec2 at = camera ? glm::vec2(camera->GetTransform().Position()) : glm::vec2(0.0f);
    for (const glm::vec3& point : GridPoints(GridOrigin(at, grassSpacing), grassSpacing)) {
        bool taken = false;
        for (const glm::vec3& p : placed) taken = taken || p == point;
        if (!taken) CreateTuft(point);
    }
}

void GrassController::CreateTuft(const glm::vec3& position) {
    engine::GameObject* tuft = GrassPrefab.Instantiate(Owner());
    if (!tuft) return;
    engine::Transform& t = tuft->GetTransform();
    t.SetPosition(position);
    t.SetRotation(glm::quat(1, 0, 0, 0));
    if (!PossibleGrass.empty())
        if (auto* renderer = tuft->GetComponent<engine::SpriteRenderer>())
            renderer->SetSprite(ChangeQuality::GetSprite(PossibleGrass[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(PossibleGrass.size())))]));
    currentGrass.emplace_back(tuft);
    // Records the grid point, not the jittered place, since PlaceGrass compares exact grid points.
    placed.push_back(position);
    // The square root spreads the tufts evenly over the disc instead of crowding its centre.
    float radius = std::sqrt(engine::Random::Value()) * randomGrassSpaces;
    float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    t.SetPosition(position + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0.0f));
    t.SetLocalScale({grassScaling, grassScaling, 1.0f});
}

}  // namespace game
