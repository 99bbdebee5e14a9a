/*
 * Drives the cave's AR scene by feeding it tracking statuses for named targets and checks how
 * animators, sounds, particles, hints and buttons answer. One fixture builds the cave scene alone;
 * the other starts the whole game and moves it into the cave state, for what needs menus, taps or
 * the real screen. Reports go through the trackable's name, and a frame then runs so that the
 * controllers can react before anything is checked. Statuses fall into found and lost, and most
 * checks turn on the change between the two. Pictures are judged by comparing a drawn view with
 * the bare camera image, so a differing pixel counts as model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/states/CaveState.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"
#include "game/cave/CameraAccessNotice.h"
#include "game/cave/ComputerController.h"
#include "game/cave/GarageController.h"
#include "game/cave/ParticleComputerController.h"
#include "game/cave/TrackableEventHandler.h"
#include "game/cave/UniformAnimationController.h"
#include "support/GameWorld.h"
#include "support/LayoutChecks.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using FocusMode = engine::ArCameraDevice::FocusMode;
using Status = engine::TrackableBehaviour::Status;
using Uniform = game::UniformAnimationController::UniformType;

// The cave scene on its own, without the game controller (so without the fade-in).
class CaveTest : public testing_support::TestWorld {
protected:
    // The seed is fixed before the scene starts so that random choices, such as the gap between
    // bat flights, come out the same on each run. Add returns the index that Start needs, and the
    // one frame lets the scene come up before a test body looks at it.
    CaveTest() {
        engine::Random::Seed(3);
        int index = Engine().Scenes().Add(game::CaveState::SCENE_NAME, game::BuildCaveScene);
        Engine().Start(index);
        StepFrames(1);
    }

    // Looks through hidden objects too, because hints, capsules and the next button are switched
    // off for parts of these tests. The callback returns false at the first match, which ends the
    // walk, so if two objects shared a name the first one visited would be used.
    GameObject& Object(const std::string& name) {
        GameObject* found = nullptr;
        Engine().ForEachObject(true, [&](GameObject& go) {
            if (go.Name == name) found = &go;
            return found == nullptr;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    template <class T>
    T& On(const std::string& name) {
        T* component = Object(name).GetComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    // The kit reports a status for the target, then a frame runs.
    void Report(const std::string& target, Status status) {
        // The assertion leaves only this helper when it fails: the frame is then skipped, but the
        // calling test goes on. The frame matters because tests read the scene straight after this
        // call.
        ASSERT_TRUE(engine::TrackableBehaviour::Find(target)->ReportStatus(status));
        StepFrames(1);
    }
    // The kit reports several statuses within one frame, in order, then the frame runs.
    void ReportInOneFrame(std::initializer_list<std::pair<const char*, Status>> reports) {
        // No frame runs between the reports, so the controllers have to settle several changes
        // before the next animation step. This is how a target found and lost at once is staged.
        for (const auto& [target, status] : reports)
            ASSERT_TRUE(engine::TrackableBehaviour::Find(target)->ReportStatus(status));
        StepFrames(1);
    }
    bool Playing(const std::string& sound) { return On<engine::AudioSource>(sound).IsPlaying(); }
    // Fetched anew at each call instead of being kept, since the kit has no device while the AR
    // camera component is disabled and the result is then null.
    engine::ArCameraDevice* Device() { return engine::Ar().CameraDevice(); }
    void TouchDown(int finger) {
        // Finger 0 lands at (500, 900) and finger 1 at (600, 900); the releases in the focus test
        // repeat these positions so that a touch ends where it began.
        engine::Input::Of(Engine()).FeedTouchDown(finger, {500.0f + 100.0f * finger, 900});
    }
};

TEST_F(CaveTest, HintsShowWhileTheirTargetIsLostAndEveryStatusIsLogged) {
    const std::vector<std::string> hints = {"RavokHint", "ComputerHint", "GarageHint",
                                            "UniformHint"};
    for (const auto& hint : hints) EXPECT_TRUE(Object(hint).ActiveSelf()) << hint;

    // The order alternates found and lost, so each step is a real change and the hint has to flip
    // each time. Each status occurs once, which is why exactly one log line per step is expected.
    const struct {
        Status To;
        bool Found;
        const char* Line;
    } walk[] = {
        {Status::TRACKED, true, "Trackable GarageTarget TRACKED -- NORMAL"},
        {Status::LIMITED, false, "Trackable GarageTarget LIMITED -- NORMAL"},
        {Status::DETECTED, true, "Trackable GarageTarget DETECTED -- NORMAL"},
        {Status::NO_POSE, false, "Trackable GarageTarget NO_POSE -- NORMAL"},
        {Status::EXTENDED_TRACKED, true, "Trackable GarageTarget EXTENDED_TRACKED -- NORMAL"},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.Line);
        Report("GarageTarget", step.To);
        EXPECT_EQ(Object("GarageHint").ActiveSelf(), !step.Found);
        EXPECT_EQ(Log.Count(step.Line), 1u);
        // The free function is held to the same column as the hint, so the two cannot come to
        // disagree about which statuses count as found.
        EXPECT_EQ(game::IsTrackingFound(step.To), step.Found);
    }
    // The other targets' hints are their own.
    for (const auto& hint : {"RavokHint", "ComputerHint", "UniformHint"})
        EXPECT_TRUE(Object(hint).ActiveSelf()) << hint;
}

TEST_F(CaveTest, AFoundTargetsSceneShowsInItsOwnQuarterOfTheViewUntilLost) {
    engine::Camera& camera = On<engine::Camera>("ARCamera");
    auto draw = [&camera] {
        engine::Texture picture("Screen", 90, 160);
        engine::WorldRenderer::Draw(camera, picture);
        return picture;
    };
    // Taken once and used as the baseline for all later pictures, which relies on the simulated
    // camera image staying the same as time passes. If it moved, the checks for zero changes would
    // fail.
    const engine::Texture hall = engine::WorldRenderer::CameraImage(90, 160);
    // Changed pixels against the bare camera picture in each quarter: top-left, top-right,
    // bottom-left, bottom-right.
    auto changes = [&hall](const engine::Texture& picture) {
        std::vector<int> quarters(4, 0);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 90; ++x) {
                // Four bytes per pixel, rows from the top: x = 45, y = 80 gives (80 * 90 + 45) * 4
                // = 28980, and falls in quarter 2 + 1 = 3, bottom right. Three bytes are compared,
                // so the fourth channel has no say.
                const size_t i = (static_cast<size_t>(y) * 90 + x) * 4;
                if (!std::equal(&hall.Pixels()[i], &hall.Pixels()[i] + 3, &picture.Pixels()[i]))
                    ++quarters[(y >= 80 ? 2 : 0) + (x >= 45 ? 1 : 0)];
            }
        return quarters;
    };
    EXPECT_EQ(changes(draw()), std::vector<int>(4, 0)) << "nothing shows before a target is found";

    const struct {
        const char* Target;
        size_t Quarter;
        double Settle;  // seconds until its scene is in view: the hero swings in and lands at 2 s
    } targets[] = {{"RavokTarget", 0, 2.5},
                   {"ComputerTarget", 1, 0},
                   {"GarageTarget", 2, 0},
                   {"UniformTarget", 3, 0}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.Target);
        Report(target.Target, Status::TRACKED);
        StepSeconds(target.Settle);
        const std::vector<int> shown = changes(draw());
        // A quarter holds 90 * 160 / 4 = 3600 pixels, so the scene must change more than 360 of
        // them, a tenth of its quarter. The next check asks that this quarter changed the most; a
        // model may still reach a little into its neighbours.
        EXPECT_GT(shown[target.Quarter], 90 * 160 / 4 / 10);
        EXPECT_EQ(std::max_element(shown.begin(), shown.end()) - shown.begin(),
                  static_cast<long>(target.Quarter));
        // Losing the target must bring back the bare picture. It also clears the view for the next
        // target, whose count would otherwise include this scene's pixels.
        Report(target.Target, Status::NO_POSE);
        EXPECT_EQ(changes(draw()), std::vector<int>(4, 0));
    }
}

TEST_F(CaveTest, LosingTheHeroStopsItsThreeSoundsWhetherOrNotTheyPlay) {
    const std::vector<std::string> sounds = {"ImpactSound", "RavokNarrationSound", "GrappleSound"};
    auto& animator = On<engine::Animator>("RavokScene");
    Report("RavokTarget", Status::TRACKED);
    EXPECT_EQ(animator.TriggerHistory(), std::vector<std::string>{"StartRavok"});
    // The animation starts the grapple and then the impact; the narration is yet to come.
    StepSeconds(2.2);
    // This moment is chosen because two of the sounds are running and the third has not begun, so
    // a single loss covers stopping a playing sound and stopping an idle one.
    EXPECT_TRUE(On<engine::AudioSource>("GrappleSound").IsPlaying());
    EXPECT_TRUE(On<engine::AudioSource>("ImpactSound").IsPlaying());
    EXPECT_FALSE(On<engine::AudioSource>("RavokNarrationSound").IsPlaying());

    Report("RavokTarget", Status::LIMITED);
    EXPECT_EQ(animator.TriggerHistory(), (std::vector<std::string>{"StartRavok", "StopRavok"}));
    for (const auto& name : sounds) EXPECT_FALSE(On<engine::AudioSource>(name).IsPlaying()) << name;
    // Back at rest: nothing starts again while the target stays lost.
    StepSeconds(20);
    // Twenty seconds outlast the 18 the hero's scene is given to play through in the view test
    // below, so a sound still due from the stopped animation would have started by now.
    for (const auto& name : sounds) EXPECT_FALSE(On<engine::AudioSource>(name).IsPlaying()) << name;
}

TEST_F(CaveTest, LosingTheGarageFreezesItAndFindingItAgainPlaysOnWithoutRestartingEffects) {
    auto& platform = On<engine::Animator>("Platform");
    auto& vehicle = On<engine::Animator>("Drevik");
    auto& smoke = On<engine::ParticleSystem>("SmokesGarage01");
    auto& machinery = On<engine::AudioSource>("PlatformSound");
    Report("GarageTarget", Status::TRACKED);
    StepSeconds(1.0);  // the animation's event has lit the smokes
    ASSERT_TRUE(smoke.IsEmitting());
    ASSERT_TRUE(machinery.IsPlaying());
    ASSERT_EQ(platform.CurrentStateName(), "Rising");
    // Read before the loss is reported. The frame that carries the report may still advance the
    // animation, hence the tolerance of 0.03 s, a little over one frame of 0.02 s.
    float frozenAt = platform.CurrentStateTime();

    Report("GarageTarget", Status::NO_POSE);
    StepSeconds(5);
    EXPECT_EQ(platform.Speed(), 0.0f);
    EXPECT_EQ(vehicle.Speed(), 0.0f);
    EXPECT_EQ(platform.CurrentStateName(), "Rising");
    EXPECT_NEAR(platform.CurrentStateTime(), frozenAt, 0.03f);
    for (const char* name : {"SmokesGarage01", "SmokesGarage02", "FireGarage"})
        EXPECT_FALSE(On<engine::ParticleSystem>(name).IsEmitting()) << name;
    EXPECT_FALSE(machinery.IsPlaying());

    Report("GarageTarget", Status::DETECTED);
    // The start trigger is sent a second time, yet the state time below has moved past frozenAt:
    // the platform goes on from where it stopped and does not rise again from the bottom.
    EXPECT_EQ(platform.TriggerHistory(),
              (std::vector<std::string>{"StartPlatform", "StartPlatform"}));
    EXPECT_EQ(vehicle.TriggerHistory(), (std::vector<std::string>{"StartCar", "StartCar"}));
    EXPECT_EQ(platform.Speed(), 1.0f);
    EXPECT_EQ(vehicle.Speed(), 1.0f);
    EXPECT_GT(platform.CurrentStateTime(), frozenAt);
    // The animation event that lit the smokes lies before the frozen point, so playing on does not
    // reach it again. Smoke and machinery therefore stay off after the target returns.
    EXPECT_FALSE(smoke.IsEmitting());
    EXPECT_FALSE(machinery.IsPlaying());
}

TEST_F(CaveTest, BatsFlyOnlyWhileTheComputerIsShownTwentyToFortySecondsApart) {
    auto& computer = On<game::ComputerController>("ComputerTarget");
    auto& bats = On<game::ParticleComputerController>("Bats");
    auto& particles = On<engine::ParticleSystem>("BatParticles");
    auto& hum = On<engine::AudioSource>("ComputerHumSound");

    // Lost for as long as one likes: no bats.
    StepSeconds(100);
    EXPECT_FALSE(computer.IsShowing());
    // Zero stands for no flight yet; the test of the first bats waits on the same value.
    EXPECT_EQ(bats.LastEmission(), 0.0f);

    // Found after more than 40 seconds of the app: they fly at the first check.
    Report("ComputerTarget", Status::TRACKED);
    EXPECT_TRUE(computer.IsShowing());
    EXPECT_TRUE(hum.IsPlaying());
    EXPECT_TRUE(particles.IsEmitting());
    EXPECT_TRUE(On<engine::AudioSource>("BatsSound").IsPlaying());
    // Flights are stamped in unscaled time, and the stamp must be that of the frame just run, give
    // or take one frame.
    EXPECT_NEAR(bats.LastEmission(), engine::Time::UnscaledTime(), 0.03f);

    std::vector<float> emissions = {bats.LastEmission()};
    // 300 s at 0.02 s a frame is 15000 frames. A flight is noticed by its stamp changing, so the
    // loop must look after each single frame.
    for (int frame = 0; frame < 300 / 0.02; ++frame) {
        StepFrames(1);
        if (bats.LastEmission() != emissions.back()) emissions.push_back(bats.LastEmission());
    }
    // With gaps of at most 40.03 s, 300 s hold at least seven more flights (7 * 40.03 = 280.2),
    // which with the first makes eight.
    ASSERT_GE(emissions.size(), 8u);
    for (size_t i = 1; i < emissions.size(); ++i) {
        // The lower bound is strict, while the upper one allows an extra 0.03 s because the
        // controller can act only when a frame runs, up to one frame after the gap has ended.
        EXPECT_GT(emissions[i] - emissions[i - 1], game::ParticleComputerController::MIN_TIME);
        EXPECT_LE(emissions[i] - emissions[i - 1],
                  game::ParticleComputerController::MAX_TIME + 0.03f);
    }

    Report("ComputerTarget", Status::LIMITED);
    EXPECT_FALSE(hum.IsPlaying());
    float last = bats.LastEmission();
    StepSeconds(100);
    EXPECT_EQ(bats.LastEmission(), last);
    Report("ComputerTarget", Status::EXTENDED_TRACKED);
    // The wait went on while the computer was out of view: after 100 s the gap is long over, so
    // the bats fly in the very frame of the new sighting and not 20 s or more later.
    EXPECT_GT(bats.LastEmission(), last + 100);
}

TEST_F(CaveTest, TheFirstBatsWaitForTheAppToHaveRunTwentyToFortySeconds) {
    auto& bats = On<game::ParticleComputerController>("Bats");
    Report("ComputerTarget", Status::TRACKED);
    // The target is seen almost at the start of the app, so the wait measured below is that of the
    // app's clock. The loop gives up at 50 s; if no bats had flown, the stamp would still be 0 and
    // fail the lower bound.
    ASSERT_LT(engine::Time::UnscaledTime(), 1.0f);
    while (bats.LastEmission() == 0 && engine::Time::UnscaledTime() < 50) StepFrames(1);
    EXPECT_GT(bats.LastEmission(), game::ParticleComputerController::MIN_TIME);
    EXPECT_LE(bats.LastEmission(), game::ParticleComputerController::MAX_TIME + 0.03f);
}

TEST_F(CaveTest, TheCapsulesPauseOnEachUniformAndTheNextButtonWorksOnlyWhilePaused) {
    auto& showcase = On<game::UniformAnimationController>("Capsules");
    auto& next = On<engine::Button>("UniformNextButton");
    auto capsulesShown = [&] {
        std::vector<std::string> shown;
        for (const char* name : {"CapsulaRavok", "CapsulaKesso", "CapsulaIlvane"})
            if (Object(name).ActiveSelf()) shown.push_back(name);
        return shown;
    };
    // The fourth row repeats the first, which shows that after the last uniform the showcase comes
    // round to RAVOK again.
    const struct {
        Uniform PausedOn;
        const char* Shown;
        const char* NextShown;
    } cycle[] = {{Uniform::RAVOK, "CapsulaRavok", "CapsulaKesso"},
                 {Uniform::KESSO, "CapsulaKesso", "CapsulaIlvane"},
                 {Uniform::ILVANE, "CapsulaIlvane", "CapsulaRavok"},
                 {Uniform::RAVOK, "CapsulaRavok", "CapsulaKesso"}};
    Report("UniformTarget", Status::TRACKED);
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.Shown);
        StepFrames(1);
        EXPECT_FALSE(next.Interactable());  // playing
        // The showcase pauses by setting its animator's speed to 0, and that ends the wait. The
        // limit of 200 frames, 4 s at 0.02 s each, keeps a showcase that never pauses from hanging
        // the test; the extra frame after it lets the button follow the pause.
        for (int i = 0; i < 200 && On<engine::Animator>("Capsules").Speed() > 0; ++i) StepFrames(1);
        StepFrames(1);
        EXPECT_EQ(showcase.CurrentUniform(), step.PausedOn);
        EXPECT_EQ(capsulesShown(), std::vector<std::string>{step.Shown});
        EXPECT_TRUE(next.Interactable());
        StepSeconds(3);  // paused for as long as the player likes
        EXPECT_EQ(capsulesShown(), std::vector<std::string>{step.Shown});

        next.Click();
        // Checked with no frame in between: the click itself sets the animator going and shows the
        // next capsule. Both the leaving and the arriving capsule are visible during the turn,
        // hence two.
        EXPECT_EQ(On<engine::Animator>("Capsules").Speed(), 1.0f);
        EXPECT_EQ(capsulesShown().size(), 2u);
        EXPECT_TRUE(Object(step.NextShown).ActiveSelf());
    }
}

// Nothing of the showcase runs before its target is seen: no turning, no sound, no button. Out
// of view it holds where it was and goes on from there when seen again.
TEST_F(CaveTest, TheCapsuleShowcaseRunsOnlyWhileItsTargetIsInView) {
    auto& capsules = On<engine::Animator>("Capsules");
    StepSeconds(5);
    EXPECT_FALSE(Playing("CapsuleTurnSound"));
    EXPECT_EQ(capsules.CurrentStateTime(), 0.0f);
    EXPECT_FALSE(Object("UniformNextButton").ActiveSelf());

    Report("UniformTarget", Status::TRACKED);
    StepSeconds(1);
    EXPECT_TRUE(Playing("CapsuleTurnSound"));
    EXPECT_EQ(capsules.CurrentStateName(), "TurnToRavok");
    EXPECT_TRUE(Object("UniformNextButton").ActiveSelf());

    Report("UniformTarget", Status::NO_POSE);
    // Read after the loss has taken effect, unlike in the garage test, so the hold can be checked
    // to 1e-4 s instead of a frame's length.
    float heldAt = capsules.CurrentStateTime();
    StepSeconds(5);
    EXPECT_FALSE(Playing("CapsuleTurnSound"));
    EXPECT_EQ(capsules.CurrentStateName(), "TurnToRavok");
    EXPECT_NEAR(capsules.CurrentStateTime(), heldAt, 1e-4f);
    EXPECT_FALSE(Object("UniformNextButton").ActiveSelf());

    Report("UniformTarget", Status::DETECTED);
    StepSeconds(0.5);
    EXPECT_EQ(capsules.CurrentStateName(), "TurnToRavok");
    // Half a second more must show on top of the held time. Held at about 1 s, playing on gives
    // about 1.5 s, while a restart would give about 0.5 s and fail; the missing 0.1 s is slack for
    // frames.
    EXPECT_GT(capsules.CurrentStateTime(), heldAt + 0.4f);
    EXPECT_TRUE(Object("UniformNextButton").ActiveSelf());
}

// Phones report TRACKED and EXTENDED_TRACKED (and NO_POSE and LIMITED) in turn all the time:
// only a move between lost and found is a sighting, so nothing restarts on the flicker.
TEST_F(CaveTest, AFlickerWithinFoundOrWithinLostIsNoNewSighting) {
    auto& hero = On<engine::Animator>("RavokScene");
    auto& platform = On<engine::Animator>("Platform");
    auto& hum = On<engine::AudioSource>("ComputerHumSound");
    for (const char* target : {"RavokTarget", "GarageTarget", "ComputerTarget"})
        Report(target, Status::TRACKED);
    StepSeconds(3);  // the hero is telling his story, the platform rising, the computer humming
    ASSERT_EQ(hero.CurrentStateName(), "Story");
    float humAt = hum.Time();
    // All three statuses count as found, and each report runs a frame of its own, so a controller
    // that took one of them for a new sighting would have time to send its trigger or restart its
    // sound.
    for (Status flicker : {Status::EXTENDED_TRACKED, Status::TRACKED, Status::DETECTED})
        for (const char* target : {"RavokTarget", "GarageTarget", "ComputerTarget"})
            Report(target, flicker);
    EXPECT_EQ(hero.TriggerHistory(), std::vector<std::string>{"StartRavok"});
    EXPECT_EQ(hero.CurrentStateName(), "Story");
    EXPECT_EQ(platform.TriggerHistory(), std::vector<std::string>{"StartPlatform"});
    EXPECT_GT(hum.Time(), humAt) << "the hum was not started again";

    Report("RavokTarget", Status::LIMITED);
    Report("RavokTarget", Status::NO_POSE);
    // Two lost statuses in a row send a single stop: the move from LIMITED to NO_POSE stays within
    // lost.
    EXPECT_EQ(hero.TriggerHistory(), (std::vector<std::string>{"StartRavok", "StopRavok"}));
}

// Found and lost within one frame: the scene ends as the last report has it.
TEST_F(CaveTest, FoundAndLostInOneFrameEndAsTheLastReportSays) {
    // The garage seen and lost at once neither rises nor sounds its machinery.
    ReportInOneFrame({{"GarageTarget", Status::TRACKED}, {"GarageTarget", Status::NO_POSE}});
    // Long enough to expose a start trigger left pending: in the garage test the platform is
    // already rising one second after it is found.
    StepSeconds(2);
    EXPECT_EQ(On<engine::Animator>("Platform").CurrentStateName(), "Down");
    EXPECT_EQ(On<engine::Animator>("Drevik").CurrentStateName(), "Parked");
    EXPECT_FALSE(Playing("PlatformSound"));

    // The hero lost and seen again at once is not left at rest.
    auto& hero = On<engine::Animator>("RavokScene");
    Report("RavokTarget", Status::TRACKED);
    StepSeconds(3);
    // Stop and start reach the animator before it steps. If the stop were still carried out after
    // the start, the hero would end in Waiting with his target in view.
    ReportInOneFrame({{"RavokTarget", Status::NO_POSE}, {"RavokTarget", Status::TRACKED}});
    StepSeconds(0.5);
    EXPECT_NE(hero.CurrentStateName(), "Waiting");
    EXPECT_TRUE(Playing("GrappleSound"));
    // And seen and lost at once, he is.
    Report("RavokTarget", Status::NO_POSE);
    StepSeconds(1);
    // The opposite order, from rest: a start still pending after the stop would set him going and
    // sound the grapple with nobody looking at the target.
    ReportInOneFrame({{"RavokTarget", Status::TRACKED}, {"RavokTarget", Status::LIMITED}});
    StepSeconds(0.5);
    EXPECT_EQ(hero.CurrentStateName(), "Waiting");
    EXPECT_FALSE(Playing("GrappleSound"));
}

TEST_F(CaveTest, TheBatsFallSilentWhenTheComputerIsLost) {
    StepSeconds(45);  // the app has run long enough for bats at the first sight
    Report("ComputerTarget", Status::TRACKED);
    // The sound has to be running at the moment of the loss, or the silence below would prove
    // nothing.
    ASSERT_TRUE(Playing("BatsSound"));
    Report("ComputerTarget", Status::NO_POSE);
    EXPECT_FALSE(Playing("BatsSound"));
    EXPECT_FALSE(Playing("ComputerHumSound"));
}

TEST_F(CaveTest, LosingTheUniformsOrTheComputerSilencesTheirSoundsOnly) {
    Report("ComputerTarget", Status::TRACKED);
    Report("UniformTarget", Status::TRACKED);
    EXPECT_TRUE(Log.Contains("OnTrackableStateChanged"));
    StepFrames(1);
    auto& turn = On<engine::AudioSource>("CapsuleTurnSound");
    // Started by hand so that the check does not depend on where the capsules' animation happens
    // to be.
    turn.Play();
    Report("UniformTarget", Status::NO_POSE);
    EXPECT_FALSE(turn.IsPlaying());
    EXPECT_TRUE(On<engine::AudioSource>("ComputerHumSound").IsPlaying());
}

TEST_F(CaveTest, ControllersOnAnObjectWithoutATrackableNeverReact) {
    // The trackable sits on a child: the controllers look only at their own object.
    GameObject& holder = Engine().CreateObject("Holder");
    GameObject& hint = holder.AddChild("LooseHint");
    // Handler and computer controller sit on the holder, whose own object has no trackable; the
    // one added below belongs to its child.
    auto& handler = holder.AddComponent<game::TrackableEventHandler>();
    handler.Tutorial = &hint;
    auto& computer = holder.AddComponent<game::ComputerController>();
    GameObject& child = holder.AddChild("ChildTarget");
    child.AddComponent<engine::TrackableBehaviour>().TrackableName = "ChildTarget";
    StepFrames(1);

    Report("ChildTarget", Status::TRACKED);
    Report("ChildTarget", Status::NO_POSE);
    Report("ChildTarget", Status::TRACKED);
    // The reports end on found, so a handler listening to the child would have hidden the hint and
    // logged a line beginning as searched for here.
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_FALSE(computer.IsShowing());
    EXPECT_FALSE(Log.Contains("Trackable ChildTarget"));
}

TEST_F(CaveTest, TheCameraKeepsContinuousAutofocusAndASingleNewTouchFocusesOnce) {
    ASSERT_NE(Device(), nullptr);
    EXPECT_EQ(Device()->CurrentFocusMode(), FocusMode::CONTINUOUSAUTO);

    // A second finger joining is not a single new touch.
    TouchDown(0);
    // Both fingers go down before the frame runs, so the camera sees two new touches together.
    // They are lifted again before the single touch is tried, as a finger left down would spoil
    // it.
    TouchDown(1);
    StepFrames(1);
    EXPECT_EQ(Device()->CurrentFocusMode(), FocusMode::CONTINUOUSAUTO);
    engine::Input::Of(Engine()).FeedTouchUp(0, {500, 900});
    engine::Input::Of(Engine()).FeedTouchUp(1, {600, 900});
    StepFrames(1);

    TouchDown(0);
    StepFrames(1);
    EXPECT_EQ(Device()->CurrentFocusMode(), FocusMode::TRIGGERAUTO);
    StepFrames(5);  // it stays there
    EXPECT_EQ(Device()->CurrentFocusMode(), FocusMode::TRIGGERAUTO);
    engine::Input::Of(Engine()).FeedTouchUp(0, {500, 900});
    StepFrames(1);

    // Without a camera device a tap changes nothing; the next start goes back to continuous.
    auto& camera = On<engine::ArCamera>("ARCamera");
    // Disabling the component takes the device away, which the tap below must survive. Enabling it
    // brings up a device in continuous mode at once, with no frame needed, even though the last
    // mode was TRIGGERAUTO and the finger is still down.
    camera.SetEnabled(false);
    TouchDown(0);
    StepFrames(1);
    EXPECT_EQ(Device(), nullptr);
    camera.SetEnabled(true);
    EXPECT_EQ(Device()->CurrentFocusMode(), FocusMode::CONTINUOUSAUTO);
}

// The cave in the whole game.
class CaveInGameTest : public testing_support::GameWorld {
protected:
    // The settings are stored before the game starts so that it finds a registered player with a
    // chosen character from its first frame. The last wait is for the fade-in, which the capture
    // tests put at 1.05 s and which swallows taps until it is over.
    void SetUp() override {
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
        StartGame();
        StepUntilIdle();
        StepSeconds(3.5);
        ChangeStateAndWait(game::GameStateEnum::CAVE);
        StepSeconds(1.1);
    }
};

TEST_F(CaveInGameTest, TheBackKeyEntersTheMenuOnce) {
    // Starting the game may already have logged entries into the menu; clearing the log makes the
    // count below that of the back key alone.
    Log.Clear();
    PressBack();
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(game::GameStateEnum::MENU));
    EXPECT_EQ(Log.Count("Enter MenuState"), 1u);
    EXPECT_EQ(Engine().ActiveScene()->Name(), "Main");
}

// A player whose camera cannot be had is told why, in the player's words, and can ask for it
// again; the word goes once the camera's picture comes.
TEST_F(CaveInGameTest, ARefusedOrMissingCameraIsToldAndCanBeAskedForAgain) {
    using Access = engine::ArCameraDevice::Access;
    engine::ArCameraDevice* lens = engine::Ar().CameraDevice();
    ASSERT_NE(lens, nullptr);
    // The search includes inactive objects, since the notice is hidden as long as the camera
    // works.
    const auto* word = engine::FindObjectOfType<game::CameraAccessNotice>(true);
    ASSERT_TRUE(word && word->Panel && word->Message);
    GameObject* notice = word->Panel.Get();
    const auto shown = [word] { return word->Message->GetText(); };
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "the simulated camera needs no word";

    const struct {
        Access Camera;
        const char* Says;
    } cases[] = {{Access::REFUSED, "Permita o uso da câmera nas configurações do navegador"},
                 {Access::MISSING, "Não conseguimos abrir a câmera do aparelho"}};
    for (const auto& c : cases) {
        lens->SetCameraAccess(c.Camera);
        StepFrames(1);
        EXPECT_TRUE(notice->ActiveInHierarchy()) << c.Says;
        EXPECT_NE(shown().find(c.Says), std::string::npos) << shown();
        ASSERT_TRUE(Tap("CameraRetryButton"));
        // Taking the request also clears it, so the second call returns false and one tap cannot
        // make the platform ask twice.
        EXPECT_TRUE(lens->TakeRetryRequest()) << "the platform hears the player ask again";
        EXPECT_FALSE(lens->TakeRetryRequest()) << "once";
    }
    lens->SetCameraAccess(Access::LIVE);
    StepFrames(1);
    EXPECT_FALSE(notice->ActiveInHierarchy());
}

TEST_F(CaveInGameTest, TheBackButtonLeadsToTheMenu) {
    Log.Clear();
    ASSERT_TRUE(Tap("CaveBackButton"));
    StepUntilIdle();
    EXPECT_TRUE(Log.Contains("Back to menu"));
    EXPECT_EQ(CurrentState(), static_cast<int>(game::GameStateEnum::MENU));
    EXPECT_EQ(Log.Count("Enter MenuState"), 1u);
}

// Each scene's models, through all they do after their target is found, keep clear of the hints
// of the targets still out of view, and the capsules of the next button: on the landscape
// screen the player sees every model whole.
TEST_F(CaveInGameTest, HintsAndTheNextButtonLeaveTheModelsInView) {
    const engine::Camera* camera = engine::WorldRenderer::ScreenCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(Device().ScreenWidth, Device().ScreenHeight);
    // A tenth of the screen's pixels is enough to see where models are drawn.
    const int w = Device().ScreenWidth / 10, h = Device().ScreenHeight / 10;
    const engine::Texture& hall = engine::WorldRenderer::CameraImage(w, h);
    const std::vector<std::string> hints = {"RavokHint", "ComputerHint", "GarageHint",
                                            "UniformHint"};
    const struct {
        const char* Target;
        const char* Hint;
        double Seconds;  // long enough for the scene to play through
    } targets[] = {{"RavokTarget", "RavokHint", 18},
                   {"ComputerTarget", "ComputerHint", 4},
                   {"GarageTarget", "GarageHint", 11},
                   {"UniformTarget", "UniformHint", 4}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.Target);
        // The target's own hint is left out because it is hidden once the target is found; the
        // other three must be on show and clear of the models.
        std::vector<const GameObject*> covers;
        for (const auto& hint : hints)
            if (hint != target.Hint) covers.push_back(engine::FindObject(hint));
        // The next button shows while the capsules are in view.
        if (std::string(target.Target) == "UniformTarget") {
            const auto* showcase = engine::FindObjectOfType<game::UniformAnimationController>(true);
            ASSERT_NE(showcase, nullptr);
            covers.push_back(&showcase->NextButton->Owner());
        }
        ASSERT_TRUE(engine::TrackableBehaviour::Find(target.Target)->ReportStatus(Status::TRACKED));
        // Model pixels each one covers, summed over the scene's run.
        std::vector<int> covered(covers.size(), 0);
        // The scene is sampled every half second, so the hero's 18 s give 36 pictures. Counts add
        // up over the run, and one covered pixel in one sample is enough to fail.
        for (double t = 0; t < target.Seconds; t += 0.5) {
            StepSeconds(0.5);
            engine::Texture picture("Screen", w, h);
            engine::WorldRenderer::Draw(*camera, picture);
            for (size_t c = 0; c < covers.size(); ++c) {
                ASSERT_NE(covers[c], nullptr);
                ASSERT_TRUE(covers[c]->ActiveInHierarchy()) << covers[c]->Name;
                const engine::UiBox box = engine::ScreenRectOf(*covers[c]);
                // Each picture pixel stands for a block of 10 by 10 screen pixels and is tested at
                // the block's centre, with the rows turned over. With h = 100, row 0 maps to a
                // height of 995 and row 99 to 5.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Pixel rows run from the top; the screen's from the bottom.
                        const glm::vec2 at{(x + 0.5f) * 10, (h - y - 0.5f) * 10};
                        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                        if (box.Contains(at) &&
                            !std::equal(&hall.Pixels()[i], &hall.Pixels()[i] + 3,
                                        &picture.Pixels()[i]))
                            ++covered[c];
                    }
            }
        }
        for (size_t c = 0; c < covers.size(); ++c)
            EXPECT_EQ(covered[c], 0) << covers[c]->Name << " covers the model";
        // The target is lost again before the next one is found, so that one scene is in view at a
        // time and this target's hint is back on show when it serves as a cover in the next round.
        ASSERT_TRUE(engine::TrackableBehaviour::Find(target.Target)->ReportStatus(Status::NO_POSE));
        StepFrames(1);
    }
}

}  // namespace
