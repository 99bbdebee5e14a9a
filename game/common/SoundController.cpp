/*
 * Gathers the audio sources below its object once, then stops or plays them as a group.
 */
#include "game/common/SoundController.h"

#include "engine/core/GameObject.h"

namespace game {

void SoundController::Start() {
    audioSources.clear();
    for (engine::AudioSource* source : GetComponentsInChildren<engine::AudioSource>())
        audioSources.emplace_back(source);
}

void SoundController::StopAllSounds() {
    // A source destroyed since it was collected reads as empty and is skipped.
    for (auto& source : audioSources)
        if (source) source->Stop();
}

void SoundController::StartAllSounds() {
    for (auto& source : audioSources)
        if (source) source->Play();
}

}  // namespace game
