/*
 * Registers PlayAudio by name so that content can call it, and skips an audio source that is not
 * set.
 */
#include "game/capture/AudioRing.h"

namespace game {

AudioRing::AudioRing() {
    RegisterNamed("PlayAudio", [this] { PlayAudio(); });
}

void AudioRing::PlayAudio() {
    if (AudioLoop) AudioLoop->Stop();
    if (AudioWin) AudioWin->Play();
}

void AudioRing::ChangeLoopPitch(float value) {
    if (AudioLoop) AudioLoop->SetPitch(value);
}

}  // namespace game
