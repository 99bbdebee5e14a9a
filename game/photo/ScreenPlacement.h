// Where screen mode puts a photo character: laid out by the screen's proportions so that it
// stands at the bottom of the picture, larger and farther aside on wide screens.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct ScreenPlacement {
    float Scale;   // uniform local scale of the character's parent
    float Offset;  // subtracted from the screen corner's x before the side is applied
};

// The placement for a screen of height over width r: scale 3 and offset 0.5 up to r 1.3, scale
// 2.5 and offset 0 from r 2.17, linear in between.
ScreenPlacement PlacementForAspect(float heightOverWidth);

// Moves holder sideways (along the camera's right) just as far as it takes for the pictures of
// figure to lie wholly across the camera's view; a figure wider than the view is centred.
void KeepAcrossView(const engine::Camera& camera, engine::Transform& holder,
                    const engine::GameObject& figure);

}  // namespace game
