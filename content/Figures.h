// The models of the 3D views, built from the renderer's primitive shapes and the characters'
// pictures: parts placed on a parent, a character's standing figure and a limb laid between two
// points.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A primitive shape below the parent at a local place and size, in a plain colour.
engine::MeshRenderer& AddShape(engine::GameObject& parent, const std::string& name,
                               engine::PrimitiveMesh shape, const glm::vec3& at,
                               const glm::vec3& size, const engine::Color& colour);
// A box of that thickness below the parent running from one local point to another.
engine::MeshRenderer& AddBoxBetween(engine::GameObject& parent, const std::string& name,
                                    const glm::vec3& from, const glm::vec3& to, float thickness,
                                    const engine::Color& colour);
// A picture of the resources (a portrait, a sign) below the parent, that many units tall.
engine::SpriteRenderer& AddPicture(engine::GameObject& parent, const std::string& name,
                                   const std::string& path, const glm::vec3& at, float height);

// The resources path of a character's full standing figure in the 1x set, by its ID.
std::string FigurePath(const std::string& id);
// The picture of a full figure is twice as tall as wide, the feet on its bottom edge.
inline constexpr float FIGURE_PICTURE_ASPECT = 0.5f;

// A character standing with its centre at the parent's origin, facing -z (towards a camera
// that looks along +z): its full figure ("Figure") FIGURE_HEIGHT units tall, half as wide, feet
// at y = -FIGURE_FEET.
inline constexpr float FIGURE_HEIGHT = 2.9f;
inline constexpr float FIGURE_FEET = 1.4f;
engine::GameObject& BuildFigure(engine::GameObject& parent, const std::string& id);

// The colour of a character of the roster, by its ID (the franchise palette); grey for others.
engine::Color CharacterColour(const std::string& id);
// The colour of a villain's arena targets: the costume's colour turned to its opposite and
// lightened, so that a target never melts into the villain it hangs on.
engine::Color TargetColour(const std::string& id);
// The colour darkened (factor below 1) or lightened, alpha kept.
engine::Color Shade(const engine::Color& colour, float factor);
// The dark rim colour of villains' costumes and heroes' gloves.
inline constexpr engine::Color DARK_RIM{38 / 255.0f, 34 / 255.0f, 50 / 255.0f, 1.0f};

}  // namespace game
