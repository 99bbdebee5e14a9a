// Plays or stops one audio source, for content bindings (animation events, controls).
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AudioPlayer : public engine::Behaviour {
public:
    // Editor-set value.
    engine::Ref<engine::AudioSource> Audio;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Audio", Audio}};
    }

    AudioPlayer();
    // Starts the source from its beginning.
    void PlayAudio();
    // Stops the source.
    void StopAudio();
};

}  // namespace game
