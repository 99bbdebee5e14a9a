#include "game/common/AudioPlayer.h"

namespace game {

AudioPlayer::AudioPlayer() {
    // Animation events reach the two operations by these names.
    RegisterNamed("PlayAudio", [this] { PlayAudio(); });
    RegisterNamed("StopAudio", [this] { StopAudio(); });
}

void AudioPlayer::PlayAudio() {
    if (Audio) Audio->Play();
}

void AudioPlayer::StopAudio() {
    if (Audio) Audio->Stop();
}

}  // namespace game
