// A sprite: a named rectangle of a texture, the unit the UI and sprite renderers draw.
// Sprites are shared (std::shared_ptr) and keep their texture alive.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A rectangle in pixels of a texture, from its top-left corner.
struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    bool operator==(const Rect&) const = default;
};

class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect);
    // A sprite named after the texture and covering all of it.
    static std::shared_ptr<Sprite> Covering(std::shared_ptr<Texture> texture);

    const std::string& Name() const { return name; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const Rect& GetRect() const { return rect; }

private:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
};

}  // namespace engine
