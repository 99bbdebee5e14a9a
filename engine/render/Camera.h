// A camera: where the world is seen from (its object's position and rotation, looking along
// +z), orthographic or perspective, with the device's screen as its picture. Converts between
// screen pixels (origin bottom-left) and world points.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A half-line in the world: a start and a unit direction.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Behaviour {
public:
    bool Orthographic = false;
    // Half the visible height in world units (orthographic).
    float OrthographicSize = 5.0f;
    // Vertical field of view in degrees (perspective).
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    // Layers the camera shows, one bit per layer.
    int CullingMask = ~0;
    // What shows where no sprite is drawn, when no AR camera picture is behind the world.
    Color ClearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Where Render draws; without one the camera draws on the screen.
    std::shared_ptr<RenderTexture> TargetTexture;

    // Draws the camera's view into its target now (the target's picture, anti-aliased); does
    // nothing without a target.
    void Render() const;

    // The picture's size: the device's screen.
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the picture.
    float Aspect() const;

    // The world point at a screen pixel (x, y) and z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The screen pixel of a world point; z is its distance in front of the camera (negative
    // behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The first active, enabled camera tagged "MainCamera" in the loaded scenes, or nullptr.
    static Camera* Main();
};

}  // namespace engine
