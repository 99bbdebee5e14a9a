#include "game/photo/ScreenPlacement.h"

#include "engine/math/Mathf.h"

namespace game {

namespace {
constexpr float SQUARE_ASPECT = 1.3f;
constexpr float TALL_ASPECT = 2.17f;
}  // namespace

ScreenPlacement PlacementForAspect(float heightOverWidth) {
    using engine::Mathf;
    const float t = Mathf::Clamp01(Mathf::InverseLerp(SQUARE_ASPECT, TALL_ASPECT, heightOverWidth));
    return {Mathf::Lerp(3.0f, 2.5f, t), Mathf::Lerp(0.5f, 0.0f, t)};
}

}  // namespace game
