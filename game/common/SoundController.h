// Switches every sound of an object tree at once: the sources below it are collected on its
// first frame (active objects only) and then stopped or started together.
#pragma once

#include <vector>

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SoundController : public engine::Behaviour {
public:
    void Start() override;

    // Stops every collected source; nothing happens before they have been collected.
    void StopAllSounds();
    // Starts every collected source from its beginning.
    void StartAllSounds();

private:
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
};

}  // namespace game
