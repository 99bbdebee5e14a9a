// The drawn side of a particle effect, as the world renderer shows it: squares facing the
// camera, all of one picture (a soft round dot without one), each at a world position with a
// size across in world units and a colour. The particle systems (engine/anim) are such
// effects; they move the particles, this says how they look.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleRenderer : public Behaviour {
public:
    // One particle as it shows now.
    struct DrawnParticle {
        glm::vec3 Position;
        float Size;  // world units across
        Color Tint;
    };

    // The picture of a particle; without one a soft round dot.
    std::shared_ptr<Sprite> ParticleSprite;

    // Appends the particles out there now to drawn.
    virtual void AppendDrawn(std::vector<DrawnParticle>& drawn) const = 0;
};

}  // namespace engine
