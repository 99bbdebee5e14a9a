/*
 * Turns game time into a clock of clip seconds that runs at the speed of the pitch, and works out
 * from it what still sounds. Play and PlayOneShot store a start or an end on that clock, and the
 * queries compare it with the clock's present reading, so nothing needs updating each frame. A
 * pitch change rebases the clock, which keeps the stored times valid.
 */
#include "engine/anim/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
double Now() { return Engine::Current().GameTime(); }
}  // namespace

double AudioSource::Clock() const {
    // Until the first use the clock stands at its base. After that, 3 game seconds at pitch 2 add
    // 6 clip seconds; a negative pitch counts forward too.
    if (clockBaseTime < 0) return clockBase;
    return clockBase + (Now() - clockBaseTime) * std::abs(pitch);
}

void AudioSource::SetClip(AudioClip value) {
    clip = std::move(value);
    playing = false;
}

void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) {
    // The clock has to be read before the base time and pitch change, or the time since the last
    // base would be counted at the new speed.
    clockBase = Clock();
    clockBaseTime = Now();
    pitch = std::clamp(value, -MAX_PITCH, MAX_PITCH);
}

bool AudioSource::CanPlay(const std::string& what) const {
    if (IsActiveAndEnabled()) return true;
    Debug::Log("[Audio] Cannot play \"" + what + "\" on " + Name() +
               ": the source is disabled or its object inactive.");
    return false;
}

Event<const AudioSource&, SoundAction>& AudioSource::Changed() {
    static Event<const AudioSource&, SoundAction> changed;
    return changed;
}

void AudioSource::Play() {
    if (!HasClip() || !CanPlay(clip.Name)) return;
    if (clockBaseTime < 0) clockBaseTime = Now();
    playing = true;
    playStart = Clock();
    Changed().Raise(*this, SoundAction::PLAY);
}

bool AudioSource::Sounding() const {
    const double now = Clock();
    if (playing && (Loop ? clip.Length > 0 : now - playStart < clip.Length)) return true;
    return std::ranges::any_of(oneShotEnds, [&](double end) { return end > now; });
}

void AudioSource::Stop() {
    // Also while the object goes inactive (a disable stops the source), which IsPlaying
    // already counts as silent.
    const bool wasPlaying = Sounding();
    playing = false;
    oneShotEnds.clear();
    if (wasPlaying) Changed().Raise(*this, SoundAction::STOP);
}

void AudioSource::PlayOneShot(const AudioClip& shot, float /*volumeScale*/) {
    if (shot.Name.empty() || !CanPlay(shot.Name)) return;
    if (clockBaseTime < 0) clockBaseTime = Now();
    const double now = Clock();
    // Shots that have ended are dropped here, so the list does not grow with every shot played.
    std::erase_if(oneShotEnds, [&](double end) { return end <= now; });
    oneShotEnds.push_back(now + shot.Length);
    Changed().Raise(*this, SoundAction::PLAY);
}

bool AudioSource::IsClipPlaying() const {
    if (!playing || !IsActiveAndEnabled()) return false;
    return Loop ? clip.Length > 0 : Clock() - playStart < clip.Length;
}

int AudioSource::PlayingOneShots() const {
    if (!IsActiveAndEnabled()) return 0;
    const double now = Clock();
    return static_cast<int>(
        std::ranges::count_if(oneShotEnds, [&](double end) { return end > now; }));
}

bool AudioSource::IsPlaying() const { return IsClipPlaying() || PlayingOneShots() > 0; }

float AudioSource::Time() const {
    if (!IsClipPlaying()) return 0;
    const double elapsed = Clock() - playStart;
    // Five seconds into a looping clip of 2 seconds this gives 1. IsClipPlaying has already ruled
    // out a looping clip of length 0, so the divisor is above zero.
    return static_cast<float>(Loop ? std::fmod(elapsed, static_cast<double>(clip.Length))
                                   : elapsed);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
