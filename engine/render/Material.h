// How a surface is drawn: a name, a colour and an optional texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    std::string Name;
    Color MainColor;
    std::shared_ptr<Texture> MainTexture;
};

}  // namespace engine
