// A looped sound that gives way to a winning jingle; animation events or controls of the
// content call it.
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AudioRing : public engine::Behaviour {
public:
    // Editor-set values.
    engine::Ref<engine::AudioSource> AudioLoop;
    engine::Ref<engine::AudioSource> AudioWin;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"AudioLoop", AudioLoop}, {"AudioWin", AudioWin}};
    }

    AudioRing();
    // Stops the loop and plays the jingle.
    void PlayAudio();
    // Sets the loop's pitch.
    void ChangeLoopPitch(float value);
};

}  // namespace game
