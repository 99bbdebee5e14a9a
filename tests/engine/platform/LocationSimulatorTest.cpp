/*
 * Drives the location simulator through simulated time and checks its status changes, fixes and
 * walks. The fixture puts one simulator into the service registry and keeps two pointers to it:
 * `gps` is the service as the game sees it, while `sim` has the controls that play the phone and
 * the player. A test typically starts the service, changes something through `sim`, steps time and
 * reads the outcome through `gps`. Positions are judged from the last fix, which moves once a
 * second, so the number of seconds stepped matters as much as the speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LocationSimulator.h"
#include "support/TestWorld.h"

namespace {

using engine::GeoPoint;
using engine::LocationServiceStatus;
using engine::LocationSimulator;

const GeoPoint MALL{-23.5505, -46.6333, 760};

class LocationSimulatorTest : public testing_support::TestWorld {
protected:
    LocationSimulatorTest() {
        StartEmptyScene();
        // The registry takes ownership, so both pointers hold only while this simulator stays
        // installed. It must be installed before the next line asks for it.
        gps = &engine::Services::Set<engine::LocationService>(
            std::make_unique<LocationSimulator>(MALL));
        sim = engine::SimulatedLocation();
    }

    // Fixes carry float degrees, so a point built from one is already rounded. Distances between
    // two fixes can therefore be off by some tenths of a metre, which the 0.3 m tolerances below
    // allow for.
    GeoPoint Fix() {
        engine::LocationInfo fix = gps->LastData();
        return GeoPoint{fix.Latitude, fix.Longitude, fix.Altitude};
    }
    // Measures to the last fix, not to where the walker is at this instant, so the result stands
    // still between fixes.
    double MetresFrom(const GeoPoint& from) { return engine::GroundDistance(from, Fix()); }
    // With a delay of zero, `Start` reaches RUNNING within the call and no frame has to be
    // stepped. The zero delay stays set for later starts in the same test.
    void StartRunning() {
        sim->SetStartDelay(0);
        gps->Start(2.5f, 2.0f);
        ASSERT_EQ(gps->Status(), LocationServiceStatus::RUNNING);
    }

    engine::LocationService* gps;
    LocationSimulator* sim;
};

TEST_F(LocationSimulatorTest, InitialisesForTheStartDelayThenRunsWithAFix) {
    sim->SetStartDelay(1.0);
    sim->SetAccuracy(5, 8);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::STOPPED);
    gps->Start(2.5f, 2.0f);
    EXPECT_EQ(sim->DesiredAccuracy(), 2.5f);
    EXPECT_EQ(sim->UpdateDistance(), 2.0f);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::INITIALIZING);
    // Before the first fix the data reads as zero, so a reader has to look at the status to tell
    // this from a real position.
    EXPECT_EQ(gps->LastData().Latitude, 0.0f);

    StepSeconds(0.98);
    gps->Start(2.5f, 2.0f);  // a repeated request does not restart the delay
    EXPECT_EQ(gps->Status(), LocationServiceStatus::INITIALIZING);
    // This frame completes the first second counted from the first request. Had the second `Start`
    // begun the delay anew, the service would still be initializing here.
    StepFrames(1);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::RUNNING);
    engine::LocationInfo fix = gps->LastData();
    EXPECT_FLOAT_EQ(fix.Latitude, -23.5505f);
    EXPECT_FLOAT_EQ(fix.Longitude, -46.6333f);
    EXPECT_FLOAT_EQ(fix.Altitude, 760.0f);
    EXPECT_EQ(fix.HorizontalAccuracy, 5.0f);
    EXPECT_EQ(fix.VerticalAccuracy, 8.0f);
}

TEST_F(LocationSimulatorTest, ConfiguredOutcomesFailOrNeverRun) {
    sim->SetStartDelay(2.0);
    // The outcome takes effect only when the delay ends: at 1.9 s of 2.0 the service still looks
    // like one that will run.
    sim->SetStartOutcome(LocationSimulator::StartOutcome::FAILS);
    gps->Start(2.5f, 2.0f);
    StepSeconds(1.9);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::INITIALIZING);
    StepSeconds(0.1);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::FAILED);

    sim->SetStartOutcome(LocationSimulator::StartOutcome::NEVER_RUNS);
    // A start is accepted straight from FAILED, without a `Stop` first. Sixty seconds is thirty
    // times the delay, so waiting alone does not end this state.
    gps->Start(2.5f, 2.0f);
    StepSeconds(60);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::INITIALIZING);

    // The game's restart after its time-out: stop, then start again once the phone recovers.
    gps->Stop();
    EXPECT_EQ(gps->Status(), LocationServiceStatus::STOPPED);
    // The outcome is changed before the new start, and the delay of 2.0 s from the top of the test
    // still applies.
    sim->SetStartOutcome(LocationSimulator::StartOutcome::RUNS);
    gps->Start(2.5f, 2.0f);
    StepSeconds(2.0);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::RUNNING);
}

TEST_F(LocationSimulatorTest, SwitchingLocationOffFailsTheServiceUntilTheGameStartsItAgain) {
    StartRunning();
    StepSeconds(3);
    sim->SetEnabledByUser(false);
    EXPECT_FALSE(gps->IsEnabledByUser());
    EXPECT_EQ(gps->Status(), LocationServiceStatus::FAILED);
    EXPECT_FLOAT_EQ(gps->LastData().Latitude, -23.5505f);  // the last fix stays readable

    gps->Start(2.5f, 2.0f);  // refused while off
    EXPECT_EQ(gps->Status(), LocationServiceStatus::FAILED);

    sim->SetEnabledByUser(true);
    StepSeconds(1);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::FAILED);  // nothing restarts by itself
    // The delay is still zero from `StartRunning`, so the service runs at once. This shows that
    // the refusal above came from the switch and not from a start still under way.
    gps->Start(2.5f, 2.0f);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::RUNNING);
}

TEST_F(LocationSimulatorTest, ALostSignalFailsAndARestartRunsAgain) {
    StartRunning();
    sim->Fail();
    EXPECT_EQ(gps->Status(), LocationServiceStatus::FAILED);
    // The delay set after the failure counts for the next start, so this restart passes through
    // INITIALIZING although the first one did not.
    sim->SetStartDelay(1.0);
    gps->Start(2.5f, 2.0f);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::INITIALIZING);
    StepSeconds(1.0);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::RUNNING);

    gps->Stop();
    sim->Fail();  // nothing to lose when stopped
    EXPECT_EQ(gps->Status(), LocationServiceStatus::STOPPED);
}

TEST_F(LocationSimulatorTest, WalkingByBearingGivesOneFixASecondUntilItArrives) {
    StartRunning();
    const GeoPoint start = Fix();
    // 40 m at 1.4 m/s takes 28.57 s, so the walk should end with the fix of second 29.
    ASSERT_TRUE(sim->WalkBearing(90, 40, 1.4));
    StepSeconds(0.98);
    EXPECT_DOUBLE_EQ(MetresFrom(start), 0.0);  // no fix between seconds
    StepFrames(1);
    EXPECT_NEAR(MetresFrom(start), 1.4, 0.3);  // float degrees resolve about 0.2 m here

    StepSeconds(27);  // 28 s: 39.2 m
    EXPECT_NEAR(MetresFrom(start), 39.2, 0.3);
    EXPECT_FALSE(sim->HasArrived());
    // A full step would lead to 29 x 1.4 = 40.6 m, but the last one is cut short at 40 m.
    StepSeconds(1);
    EXPECT_TRUE(sim->HasArrived());
    EXPECT_NEAR(MetresFrom(start), 40.0, 0.3);
    // An error of 0.2 m at 40 m turns the bearing by about 0.3 degrees, hence the tolerance of
    // half a degree.
    EXPECT_NEAR(engine::InitialBearing(start, Fix()), 90.0, 0.5);
    StepSeconds(5);
    EXPECT_NEAR(MetresFrom(start), 40.0, 0.3);  // stays at the end
}

TEST_F(LocationSimulatorTest, WalkingToAPointEndsExactlyOnIt) {
    StartRunning();
    const GeoPoint target{-23.5501, -46.6330};
    // About 54 m, which at 1.4 m/s is 38.6 s, so arrival is expected with the fix of second 39.
    double metres = engine::GroundDistance(MALL, target);
    ASSERT_TRUE(sim->WalkTo(target, 1.4));
    int seconds = 0;
    // The bound of 100 ends the loop if the walk never arrives, and the count below then fails.
    while (!sim->HasArrived() && seconds < 100) {
        StepSeconds(1);
        ++seconds;
    }
    EXPECT_EQ(seconds, static_cast<int>(std::ceil(metres / 1.4)));
    // Compared exactly, with no tolerance: the last fix has to be the target itself, rounded to
    // float, and not a sum of steps that came close.
    EXPECT_EQ(gps->LastData().Latitude, static_cast<float>(target.Latitude));
    EXPECT_EQ(gps->LastData().Longitude, static_cast<float>(target.Longitude));
    EXPECT_FLOAT_EQ(gps->LastData().Altitude, 760.0f);  // the altitude walks along
}

TEST_F(LocationSimulatorTest, ANewMovementStartsWhereThePlayerIsBetweenFixes) {
    StartRunning();
    const GeoPoint start = Fix();
    ASSERT_TRUE(sim->WalkBearing(0, INFINITY, 2.0));  // an arrow key held
    StepSeconds(1.5);
    EXPECT_FALSE(sim->HasArrived());
    sim->Halt();  // let go half-way to the next fix
    // The last regular fix, at 1 s, lay at 2.0 m. Finding 1.5 s x 2.0 m/s = 3.0 m shows that
    // halting gives a fix at once from the position in between.
    EXPECT_NEAR(MetresFrom(start), 3.0, 0.3);
    EXPECT_TRUE(sim->HasArrived());
}

TEST_F(LocationSimulatorTest, TeleportMovesTheNextFixAndBadPointsAreRefused) {
    StartRunning();
    ASSERT_TRUE(sim->Teleport({-22.9068, -43.1729}));
    // No time is stepped after the teleport, so the new fix has to come with the call itself.
    EXPECT_FLOAT_EQ(gps->LastData().Latitude, -22.9068f);

    // A latitude beyond 90, a longitude beyond 180, a speed of zero and a negative distance: each
    // is refused with one log line, and the two seconds stepped afterwards show that none of them
    // moved the player.
    EXPECT_FALSE(sim->Teleport({91, 0}));
    EXPECT_FALSE(sim->WalkTo({0, 181}, 1.4));
    EXPECT_FALSE(sim->WalkBearing(90, 10, 0));
    EXPECT_FALSE(sim->WalkBearing(90, -1, 1.4));
    EXPECT_EQ(Log.Count("[GPS]"), 4u);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(gps->LastData().Latitude, -22.9068f);
    EXPECT_FLOAT_EQ(gps->LastData().Longitude, -43.1729f);
}

TEST_F(LocationSimulatorTest, NewAccuraciesComeWithTheNextFix) {
    sim->SetAccuracy(5, 8);
    StartRunning();
    StepSeconds(0.5);
    sim->SetAccuracy(3, 3);
    EXPECT_EQ(gps->LastData().HorizontalAccuracy, 5.0f);
    StepSeconds(0.5);
    EXPECT_EQ(gps->LastData().HorizontalAccuracy, 3.0f);
    EXPECT_EQ(gps->LastData().VerticalAccuracy, 3.0f);
}

TEST_F(LocationSimulatorTest, KeepsRunningOnAcrossARestartOfTheEngine) {
    StartRunning();
    ASSERT_TRUE(sim->WalkBearing(180, 10, 1.0));
    StepSeconds(4);
    // The float literals round just as the fix does, so the distance starts from zero without a
    // rounding error of its own.
    const GeoPoint start{-23.5505f, -46.6333f};
    EXPECT_NEAR(MetresFrom(start), 4.0, 0.3);
    RestartEngine();  // the game starts again; its clock begins at 0 once more
    StartEmptyScene();
    EXPECT_NEAR(MetresFrom(start), 4.0, 0.3);
    // The walk has to go on from time passed, not from times on the engine's clock. A next fix
    // noted as due at 5 s would not come within these three seconds of a clock that began again at
    // 0, and the distance would stay at 4 m.
    StepSeconds(3);
    EXPECT_NEAR(MetresFrom(start), 7.0, 0.3);
    EXPECT_EQ(gps->Status(), LocationServiceStatus::RUNNING);
}

TEST_F(LocationSimulatorTest, FixTimestampsFollowTheDeviceClockOncePerSecond) {
    engine::Services::Set(std::make_unique<engine::WallClock>())
        .Set(*engine::LocalDateTime::Parse("2026-12-23T10:00:00"));
    double start = engine::Clock().Now().ToSeconds();
    StartRunning();
    StepSeconds(2.5);
    // At 2.5 s the last fix is the one of second 2, and it carries the time it was made, not the
    // time it is read.
    EXPECT_DOUBLE_EQ(gps->LastData().Timestamp, start + 2.0);
}

TEST(LocationAccessorTest, InstallsASimulatorStandingAtTheOriginWhenNoneIsInstalled) {
    // This test has no fixture, so it empties the registry itself, first to make the accessor
    // install its own simulator and at the end to leave none for later tests.
    engine::Services::Clear();
    engine::LocationService& gps = engine::Location();
    EXPECT_EQ(engine::SimulatedLocation(), &gps);
    EXPECT_EQ(&engine::Location(), &gps);
    EXPECT_EQ(gps.Status(), LocationServiceStatus::STOPPED);
    engine::Services::Clear();
}

}  // namespace
