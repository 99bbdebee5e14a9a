// The look of a simple solid shape at its object's transform in the 3D world: which shape and
// its material. The world's renderer draws it in the material's colour (a texture is not drawn)
// while it is enabled on an active object.
#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/render/Material.h"

namespace engine {

// The shapes a mesh renderer can draw, each one unit across around the object's origin; the
// quad lies in the object's xy plane and shows from both sides.
enum class PrimitiveMesh { CUBE, SPHERE, QUAD };

class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh Mesh = PrimitiveMesh::CUBE;

    const engine::Material& GetMaterial() const { return material; }
    void SetMaterial(engine::Material value) {
        MarkRedraw();
        material = std::move(value);
    }

private:
    engine::Material material;
};

}  // namespace engine
