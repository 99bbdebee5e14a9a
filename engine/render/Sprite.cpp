/*
 * Builds sprites over shared textures; the factory derives the rectangle and name from the texture
 * itself.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect)
    : name(std::move(name)), texture(std::move(texture)), rect(rect) {}

std::shared_ptr<Sprite> Sprite::Covering(std::shared_ptr<Texture> texture) {
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // Read before the pointer is moved into the sprite below.
    std::string name = texture->Name;
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

}  // namespace engine
