// Starts and stops sounds by the name of the object that carries them, for content bindings
// (animation events, controls) that name a sound object of the scene.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class SoundPlayer : public engine::Behaviour {
public:
    // Starts the audio source of the active object with that name; nothing without one.
    void PlaySound(const std::string& audioName);
    // Stops it; nothing without one.
    void StopSound(const std::string& audioName);
};

}  // namespace game
