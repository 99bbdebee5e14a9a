/*
 * Exercises the small sound components against AudioSource objects in an empty scene: click
 * sounds, a controller for a tree of sources, a player that looks objects up by name, and a player
 * driven by animation events. The tests add objects and components, step a frame so the components
 * can start, then call them and read the playback state of the sources. Time is advanced by hand,
 * so clip lengths decide whether a sound could have ended by itself.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/common/AudioPlayer.h"
#include "game/common/ButtonClickSound.h"
#include "game/common/SoundController.h"
#include "game/common/SoundPlayer.h"
#include "support/TestWorld.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

class SoundComponentsTest : public testing_support::TestWorld {
protected:
    SoundComponentsTest() { StartEmptyScene(); }

    // The default of 2 seconds outlasts the time the tests let such a clip play, so a source that
    // falls silent was stopped by a call and did not run out.
    AudioSource& Source(GameObject& object, const char* clip, float length = 2.0f) {
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip({clip, length});
        return source;
    }
};

TEST_F(SoundComponentsTest, EveryClickPlaysTheClickOverWhatTheSourcePlays) {
    GameObject& object = Engine().CreateObject("Button");
    auto& button = object.AddComponent<engine::Button>();
    AudioSource& click = Source(object, "click", 0.5f);
    // The button is found on the object when the content leaves it unset.
    object.AddComponent<game::ButtonClickSound>().ClickSound = &click;
    click.Loop = true;
    click.Play();
    StepFrames(1);

    // Two clicks within one frame must overlap as separate one-shots while the looping clip goes
    // on.
    button.Click();
    button.Click();
    EXPECT_EQ(click.PlayingOneShots(), 2);
    EXPECT_TRUE(click.IsClipPlaying());
    // 0.6 seconds outlast the 0.5 second clip, so both one-shots have ended.
    StepSeconds(0.6);
    EXPECT_EQ(click.PlayingOneShots(), 0);
}

TEST_F(SoundComponentsTest, AButtonClickSoundWithoutAButtonSaysSo) {
    Engine().CreateObject("Plain").AddComponent<game::ButtonClickSound>();
    StepFrames(1);
    EXPECT_TRUE(Log.Contains("[ButtonClickSound] 'Plain' has no button"));
}

TEST_F(SoundComponentsTest, TheControllerSwitchesTheSoundsOfItsActiveTreeOnly) {
    GameObject& root = Engine().CreateObject("Cave");
    auto& controller = root.AddComponent<game::SoundController>();
    AudioSource& near = Source(root.AddChild("Narration"), "narration");
    GameObject& hidden = root.AddChild("Hidden");
    AudioSource& inactive = Source(hidden, "hidden");
    hidden.SetActive(false);
    AudioSource& outside = Source(Engine().CreateObject("Elsewhere"), "elsewhere");

    // Before its first frame it has nothing to stop.
    near.Play();
    controller.StopAllSounds();
    EXPECT_TRUE(near.IsPlaying());

    StepFrames(1);
    // Moves the narration about 1 second into its 2 second clip, so that a time of 0 below proves
    // a restart.
    StepSeconds(1);
    controller.StartAllSounds();
    EXPECT_TRUE(near.IsPlaying());
    EXPECT_FLOAT_EQ(near.Time(), 0.0f);  // from the beginning
    hidden.SetActive(true);
    EXPECT_FALSE(inactive.IsPlaying());
    EXPECT_FALSE(outside.IsPlaying());

    // Hidden is active by now, yet its source plays on through the stop: activating an object
    // later does not bring it under the controller.
    inactive.Play();
    outside.Play();
    controller.StopAllSounds();
    EXPECT_FALSE(near.IsPlaying());
    EXPECT_TRUE(inactive.IsPlaying());
    EXPECT_TRUE(outside.IsPlaying());
}

TEST_F(SoundComponentsTest, ThePlayerFindsSoundsByTheNameOfAnActiveObject) {
    auto& player = Engine().CreateObject("Player").AddComponent<game::SoundPlayer>();
    AudioSource& impact = Source(Engine().CreateObject("ImpactSound"), "impact");
    GameObject& grapple = Engine().CreateObject("GrappleSound");
    AudioSource& hidden = Source(grapple, "grapple");
    grapple.SetActive(false);
    Engine().CreateObject("Silent");
    StepFrames(1);
    // Drops what was logged during setup, so the empty log at the end speaks for the play and stop
    // calls alone.
    Log.Clear();

    player.PlaySound("ImpactSound");
    EXPECT_TRUE(impact.IsPlaying());
    player.StopSound("ImpactSound");
    EXPECT_FALSE(impact.IsPlaying());

    // Unknown names, inactive objects and objects without a source are ignored quietly.
    player.PlaySound("NoSuchSound");
    player.PlaySound("GrappleSound");
    player.PlaySound("Silent");
    player.StopSound("NoSuchSound");
    grapple.SetActive(true);
    EXPECT_FALSE(hidden.IsPlaying());
    EXPECT_TRUE(Log.All().empty());
}

TEST_F(SoundComponentsTest, TheAudioPlayerPlaysAndStopsItsSourceAlsoFromAnimationEvents) {
    GameObject& object = Engine().CreateObject("Jingle");
    auto& player = object.AddComponent<game::AudioPlayer>();
    AudioSource& jingle = Source(object, "jingle");
    player.Audio = &jingle;
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle"});
    animator.AddState({.Name = "Play", .Length = 1.0f, .Next = "Idle"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Go", "Play");
    // The events reach the player by method name, so renaming PlayAudio or StopAudio means
    // changing these strings too.
    animator.AddEvent("Play", 0, player, "PlayAudio");
    animator.AddEvent("Play", 0.5f, player, "StopAudio");
    StepFrames(1);

    animator.SetTrigger("Go");
    StepFrames(2);
    EXPECT_TRUE(jingle.IsPlaying());
    // Passes the stop event at 0.5 while the 2 second clip would still be running.
    StepSeconds(0.6);
    EXPECT_FALSE(jingle.IsPlaying());

    player.PlayAudio();
    EXPECT_TRUE(jingle.IsPlaying());
    player.StopAudio();
    EXPECT_FALSE(jingle.IsPlaying());
}

}  // namespace
