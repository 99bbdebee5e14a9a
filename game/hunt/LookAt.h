// Keeps an object turned toward the main camera, world up as its up: its own object, or its
// parent when it has one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class LookAt : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> turned;  // this object or its parent
};

}  // namespace game
