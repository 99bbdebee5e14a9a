// Dresses the hunt map's ground: once, when the scene starts, lays grass tufts on a coarse grid
// around the main camera, each a random picture of the quality set, jittered and scaled.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "game/common/IController.h"
#include "game/common/ObjectTemplate.h"

namespace game {

class GrassController : public IController<GrassController> {
public:
    // Editor-set values.
    ObjectTemplate GrassPrefab;  // one tuft with a sprite renderer
    std::vector<std::shared_ptr<engine::Sprite>> PossibleGrass;
    float grassSpacing = 0;       // grid spacing, metres
    float grassScaling = 1;       // x and y scale of each tuft
    float randomGrassSpaces = 0;  // radius of each tuft's random offset, metres

    // The tufts placed so far.
    const std::vector<engine::Ref<engine::GameObject>>& CurrentGrass() const {
        return currentGrass;
    }

    // The grid's origin for a camera at (x, y): each coordinate rounded to a whole number (halves
    // to even), less its remainder by the spacing, so the origin is the multiple of the spacing
    // between the camera and 0.
    static glm::vec2 GridOrigin(glm::vec2 camera, float spacing);
    // The tuft places before jitter: whole offsets from -spacing to +spacing (truncated) that
    // are multiples of the spacing, at z = 1; none for a spacing that is not positive.
    static std::vector<glm::vec3> GridPoints(glm::vec2 origin, float spacing);

    void Start() override;
    // Places the grass around the main camera, skipping places that already have a tuft.
    void PlaceGrass();

private:
    engine::Task PlaceOnce();
    void CreateTuft(const glm::vec3& position);

    std::vector<engine::Ref<engine::GameObject>> currentGrass;
    std::vector<glm::vec3> placed;
};

}  // namespace game
