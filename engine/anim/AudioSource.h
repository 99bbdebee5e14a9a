// A sound source: plays a clip and one-shots on top of it as state measured in game time
// (nothing is heard; the desktop has no sound output). A clip of L seconds played at pitch p
// lasts L / |p| seconds of game time, as a real source plays faster at a higher pitch; pitch 0
// holds it where it is. A source on an inactive object or disabled does not play.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// A sound as the game knows it: a name and a length in seconds.
struct AudioClip {
    std::string Name;
    float Length = 0;

    bool operator==(const AudioClip&) const = default;
};

// What a source was just told to do: start its clip or a one-shot, or end what it played.
enum class SoundAction { PLAY, STOP };

class AudioSource : public Behaviour {
public:
    static constexpr float MAX_PITCH = 3.0f;

    // Raised for every source when its clip or a one-shot starts, and when Stop (also a
    // disable) ends what was playing; for those who record what the game sounds (the headless
    // player's trace). A refused play raises nothing, nor does a Stop on a silent source.
    static Event<const AudioSource&, SoundAction>& Changed();

    // A clip without a name is no clip: playing it plays nothing.
    const AudioClip& Clip() const { return clip; }
    void SetClip(AudioClip value);
    bool HasClip() const { return !clip.Name.empty(); }

    // The clip starts again at its end for as long as the source plays.
    bool Loop = false;
    // The clip starts whenever the source becomes active and enabled.
    bool PlayOnAwake = false;
    // Silences the source without stopping it.
    bool Mute = false;
    float Volume() const { return volume; }
    // Clamped to [0, 1].
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    // Clamped to [-3, 3]; the playing clip and one-shots go on at the new speed from now.
    void SetPitch(float value);

    // Plays the clip from its start (again, when it was playing).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once on top of whatever plays (any number overlap); the source's own clip
    // is not changed. The volume scale is taken for the call's shape: nothing is heard.
    void PlayOneShot(const AudioClip& shot, float volumeScale = 1.0f);

    // True while the clip or a one-shot plays.
    bool IsPlaying() const;
    // True while the clip (not a one-shot) plays.
    bool IsClipPlaying() const;
    // Number of one-shots still playing.
    int PlayingOneShots() const;
    // Seconds into the clip (0 when it does not play).
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Clip seconds played since the source was made: game time run through the pitch.
    double Clock() const;
    bool CanPlay(const std::string& what) const;
    // The clip or a one-shot is still under way, whether or not the source may sound now.
    bool Sounding() const;

    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    double clockBase = 0;
    double clockBaseTime = -1;  // game time at which clockBase held; -1 before the first use
    bool playing = false;
    double playStart = 0;
    std::vector<double> oneShotEnds;
};

}  // namespace engine
