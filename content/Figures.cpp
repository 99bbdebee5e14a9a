/*
 * Builds small visual parts as children of a given object and works out the colours they wear.
 * AddShape and AddPicture each create one child, place it in the parent's local space and hand
 * back its renderer for further changes. AddBoxBetween goes through AddShape and then turns the
 * result, while BuildFigure goes through FigurePath and AddPicture. The colour functions keep no
 * state and read one constant table.
 */
#include "content/Figures.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Resources.h"

namespace game {

namespace {

struct CharacterLook {
    const char* ID;
    engine::Color Colour;
};
// The size is written out, so a new row needs it raised; a size larger than the rows would leave a
// null ID for CharacterColour to compare.
constexpr std::array<CharacterLook, 9> LOOKS{{
    {"ravok", {231 / 255.0f, 112 / 255.0f, 20 / 255.0f, 1}},
    {"kesso", {242 / 255.0f, 162 / 255.0f, 28 / 255.0f, 1}},
    {"ilvane", {214 / 255.0f, 66 / 255.0f, 36 / 255.0f, 1}},
    {"krazzo", {112 / 255.0f, 48 / 255.0f, 160 / 255.0f, 1}},
    {"ladysombra", {150 / 255.0f, 40 / 255.0f, 122 / 255.0f, 1}},
    {"doutorferrugem", {72 / 255.0f, 150 / 255.0f, 58 / 255.0f, 1}},
    {"madamenevoa", {46 / 255.0f, 128 / 255.0f, 118 / 255.0f, 1}},
    {"trovaorubro", {128 / 255.0f, 28 / 255.0f, 84 / 255.0f, 1}},
    {"rainhacinza", {96 / 255.0f, 86 / 255.0f, 124 / 255.0f, 1}},
}};

}  // namespace

// Nothing is clamped: a factor of 1.2 takes a channel of 0.9 to 1.08.
engine::Color Shade(const engine::Color& colour, float factor) {
    return {colour.R * factor, colour.G * factor, colour.B * factor, colour.A};
}

engine::MeshRenderer& AddShape(engine::GameObject& parent, const std::string& name,
                               engine::PrimitiveMesh shape, const glm::vec3& at,
                               const glm::vec3& size, const engine::Color& colour) {
    engine::GameObject& part = parent.AddChild(name);
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalScale(size);
    auto& mesh = part.AddComponent<engine::MeshRenderer>();
    mesh.Mesh = shape;
    mesh.SetMaterial({name, colour, nullptr});
    return mesh;
}

// From (0,0,0) to (0,2,0) the box is 2 long, centred at (0,1,0), and turns 90 degrees about -x.
// Coinciding points give a box of zero depth, left unturned.
engine::MeshRenderer& AddBoxBetween(engine::GameObject& parent, const std::string& name,
                                    const glm::vec3& from, const glm::vec3& to, float thickness,
                                    const engine::Color& colour) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    engine::MeshRenderer& box =
        AddShape(parent, name, engine::PrimitiveMesh::CUBE, (from + to) * 0.5f,
                 {thickness, thickness, length}, colour);
    // The box's long side is its z axis: turn +z onto the line between the points.
    if (length > 0) {
        const glm::vec3 direction = along / length;
        const glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), direction);
        // The cross product's length is the sine of the angle to +z. Near zero it gives no usable
        // axis to normalise, so a line along -z takes a half turn about y and one along +z needs
        // none.
        if (glm::length(axis) > 1e-5f)
            box.GetTransform().SetLocalRotation(glm::angleAxis(
                std::acos(glm::clamp(direction.z, -1.0f, 1.0f)), glm::normalize(axis)));
        else if (direction.z < 0)
            box.GetTransform().SetLocalRotation(
                glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    }
    return box;
}

engine::SpriteRenderer& AddPicture(engine::GameObject& parent, const std::string& name,
                                   const std::string& path, const glm::vec3& at, float height) {
    engine::GameObject& picture = parent.AddChild(name);
    picture.GetTransform().SetLocalPosition(at);
    // One factor on every axis keeps the picture's proportions.
    picture.GetTransform().SetLocalScale(glm::vec3(height));
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Resources::Load<engine::Sprite>(path));
    return renderer;
}

std::string FigurePath(const std::string& id) { return "Sprites/1x/Figures/figure_" + id; }

// With the present constants the centre sits at y = 0.05, so the picture spans -1.4 to 1.5.
engine::GameObject& BuildFigure(engine::GameObject& parent, const std::string& id) {
    // The picture is centred on its object: lift it so that the feet stand at -FIGURE_FEET.
    engine::SpriteRenderer& picture = AddPicture(
        parent, "Figure", FigurePath(id), {0, FIGURE_HEIGHT / 2 - FIGURE_FEET, 0}, FIGURE_HEIGHT);
    return picture.Owner();
}

// IDs must match exactly, including case.
engine::Color CharacterColour(const std::string& id) {
    for (const CharacterLook& look : LOOKS)
        if (id == look.ID) return look.Colour;
    return {0.6f, 0.6f, 0.6f, 1};
}

engine::Color TargetColour(const std::string& id) {
    const engine::Color costume = CharacterColour(id);
    // Maps 0..1 onto 1..0.35, so no channel gets darker than 0.35: ravok's red of 0.91 becomes
    // about 0.41, its blue of 0.08 about 0.95.
    auto opposite = [](float channel) { return 0.35f + 0.65f * (1.0f - channel); };
    return {opposite(costume.R), opposite(costume.G), opposite(costume.B), 1};
}

}  // namespace game
