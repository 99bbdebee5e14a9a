/*
 * Finds a sound object by name afresh on each call and plays or stops its audio source, so no
 * reference is kept that a scene change could leave stale.
 */
#include "game/common/SoundPlayer.h"

#include "engine/anim/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

namespace {

engine::AudioSource* SourceNamed(const std::string& name) {
    engine::GameObject* object = engine::FindObject(name);
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

void SoundPlayer::PlaySound(const std::string& audioName) {
    if (engine::AudioSource* source = SourceNamed(audioName)) source->Play();
}

void SoundPlayer::StopSound(const std::string& audioName) {
    if (engine::AudioSource* source = SourceNamed(audioName)) source->Stop();
}

}  // namespace game
