/*
 * Checks how an AudioSource keeps time: no sound is listened to, and the tests step the world's
 * clock and ask what is still playing. A source plays one clip, whose position moves with pitch
 * and time scale, and beside it any number of one-shots counted apart. Stop and switching the
 * object off silence it, and a listener hears of starts and of stops that had an effect. Most
 * checks stand just before and just after the moment a sound should end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AudioSource.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::TestWorld {
protected:
    // The two-second clip set here is the one the expected times in the tests are worked out from.
    AudioSourceTest() {
        StartEmptyScene();
        source = &Engine().CreateObject("Beep").AddComponent<AudioSource>();
        source->SetClip({"Beep", 2.0f});
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthDividedByThePitch) {
    struct Case {
        float pitch;
        double playsFor;
    };
    // The clip lasts 2 s divided by the size of the pitch, so -2 takes 1 s just as 2 does. Each
    // case is checked 0.04 s before its end and 0.02 s after it, and leaves the source silent for
    // the next.
    for (const Case c : std::vector<Case>{{1.0f, 2.0}, {2.0f, 1.0}, {0.5f, 4.0}, {-2.0f, 1.0}}) {
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
        StepSeconds(c.playsFor - 0.04);
        EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
        StepSeconds(0.06);
        EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingActsFromThenOn) {
    source->Play();
    StepSeconds(1.0);
    // Time is the position in the clip, not the time since Play; the two agree here because the
    // pitch is still 1.
    EXPECT_NEAR(source->Time(), 1.0, 1e-4);
    source->SetPitch(2.0f);  // the second clip second now takes half a second
    // At pitch 2 this moves the clip from 1.0 to 1.96 s, and the next 0.04 s carries it to 2.04 s,
    // past its end.
    StepSeconds(0.48);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.04);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsAndLoopingGoesOn) {
    source->Play();
    StepSeconds(1.5);
    source->Play();
    // 3 s after the first Play the two-second clip would be over; it still plays because the
    // second Play put it back to 0, so it stands at 1.5 s.
    StepSeconds(1.5);
    EXPECT_TRUE(source->IsPlaying()) << "Play again starts from the beginning";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);

    source->Loop = true;
    source->Play();
    StepSeconds(5.0);
    EXPECT_TRUE(source->IsPlaying());
    // The position wraps at the clip's length: 5 s is two full rounds of 2 s and 1 s of the third.
    EXPECT_NEAR(source->Time(), 1.0, 1e-4);
}

// The clicks start at 0 and 0.2 s and last 0.5 s each, so they end at 0.5 and 0.7 s; the counts
// are taken at 0.2, 0.54 and 0.74 s. IsPlaying covers one-shots as well, IsClipPlaying does not.
TEST_F(AudioSourceTest, OneShotsOverlapAndAreCountedApart) {
    const AudioClip click{"Click", 0.5f};
    source->PlayOneShot(click);
    StepSeconds(0.2);
    source->PlayOneShot(click);
    EXPECT_EQ(source->PlayingOneShots(), 2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->IsClipPlaying());
    StepSeconds(0.34);
    EXPECT_EQ(source->PlayingOneShots(), 1);
    StepSeconds(0.2);
    EXPECT_EQ(source->PlayingOneShots(), 0);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), (AudioClip{"Beep", 2.0f})) << "a one-shot leaves the clip alone";

    source->Play();
    source->PlayOneShot(click);
    source->Stop();
    EXPECT_EQ(source->PlayingOneShots(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, TimeScaleSlowsItAndAnInactiveSourceIsSilent) {
    source->Play();
    Engine().SetTimeScale(0.5);
    // At half speed 3.9 s moves the clip to 1.95 s of its 2 s, and 0.2 s more takes it to 2.05 s.
    StepSeconds(3.9);
    EXPECT_TRUE(source->IsPlaying()) << "game time, not real time";
    StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
    Engine().SetTimeScale(1);

    source->Play();
    source->Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Owner().SetActive(true);
    EXPECT_FALSE(source->IsPlaying()) << "switching an object off stops its sound";
    source->Owner().SetActive(false);
    // Play on an inactive object is refused with a log message and not remembered, so switching
    // the object on later starts nothing.
    source->Play();
    EXPECT_TRUE(Log.Contains("[Audio] Cannot play \"Beep\""));
    source->Owner().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndNoClipPlaysNothing) {
    GameObject& ambience = Engine().CreateObject("Ambience");
    // Off while it is being set up, so that the clip and PlayOnAwake are in place when the object
    // comes on.
    ambience.SetActive(false);
    auto& loop = ambience.AddComponent<AudioSource>();
    loop.SetClip({"Ambience", 30.0f});
    loop.PlayOnAwake = true;
    ambience.SetActive(true);
    EXPECT_TRUE(loop.IsPlaying());

    auto& empty = Engine().CreateObject("Empty").AddComponent<AudioSource>();
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    // Volume is held to at most 1, and pitch to MAX_PITCH in either direction, its sign kept.
    source->SetVolume(4.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetPitch(-9.0f);
    EXPECT_EQ(source->Pitch(), -AudioSource::MAX_PITCH);
}

// Those who record the game's sounds hear of each start and of each stop that silences
// something, the stop a disable makes included; refused plays and stops of a silent source
// are no news.
TEST_F(AudioSourceTest, StartsAndStopsThatSilenceSomethingAreAnnounced) {
    std::vector<std::string> heard;
    // The handler writes to a local list, so it has to be unsubscribed before the test returns. It
    // notes the source's name, which is why the "Click" one-shot is heard as "Beep play".
    const int watch = AudioSource::Changed().Subscribe([&](const AudioSource& s, SoundAction a) {
        heard.push_back(s.Name() + (a == SoundAction::PLAY ? " play" : " stop"));
    });
    source->Stop();
    source->Play();
    source->Stop();
    source->PlayOneShot({"Click", 0.1f});
    StepSeconds(0.2);
    source->Stop();  // the one-shot is over
    source->Play();
    source->Owner().SetActive(false);
    source->Play();  // refused: the object is off
    source->Owner().SetActive(true);
    source->Play();
    StepSeconds(2.1);
    source->Stop();  // the clip ran out
    AudioSource::Changed().Unsubscribe(watch);
    // The third entry is the one-shot, whose end brings no stop; the fifth is the stop made by
    // switching the object off. The last play has no stop after it because the clip ran out before
    // Stop was called.
    EXPECT_EQ(heard, (std::vector<std::string>{"Beep play", "Beep stop", "Beep play", "Beep play",
                                               "Beep stop", "Beep play"}));
}

}  // namespace
