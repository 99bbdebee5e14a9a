// The simulated location service of the desktop and headless runs: the player's permission,
// a start-up delay, configured failures, accuracies, and fixes taken once a second from a
// movement (standing, teleported, walking, replaying a GPX track). It runs on the engine's
// unscaled time, read whenever it is asked something (the game asks every frame), so a
// fixed-step run is exact and nothing depends on the real clock. Across a restart of the
// engine its clock runs on from the last time it was asked.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/LocationMovement.h"
#include "engine/platform/LocationService.h"

namespace engine {

class LocationSimulator : public LocationService {
public:
    // What a start leads to once the start-up delay has passed.
    enum class StartOutcome { RUNS, FAILS, NEVER_RUNS };

    // Stopped, location allowed, standing at `at`; starts take 1 s and run, fixes are 5 m
    // accurate horizontally and 8 m vertically until set otherwise.
    explicit LocationSimulator(GeoPoint at = {});

    bool IsEnabledByUser() const override { return enabled; }
    // With location access off the service fails at once, as a phone refuses.
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override;
    void Stop() override;
    LocationServiceStatus Status() override;
    LocationInfo LastData() override;

    // The player allows or forbids location access. Forbidding it while the service starts or
    // runs makes it FAILED (the last fix stays readable); allowing it again starts nothing:
    // the game has to Start again.
    void SetEnabledByUser(bool allowed);
    // Seconds from Start to RUNNING (or FAILED); 0 runs at once, inside Start.
    void SetStartDelay(double seconds);
    // What every later start leads to; NEVER_RUNS stays INITIALIZING for ever (a time-out).
    void SetStartOutcome(StartOutcome outcome);
    // A service that is starting or running fails now (lost signal); a stopped one stays so.
    void Fail();
    // Accuracies in metres reported from the next fix on.
    void SetAccuracy(float horizontal, float vertical);

    // The desired accuracy and update distance of the last Start, as the game asked them.
    // Fixes come once a second whatever the update distance, so a walk's steps stay visible.
    float DesiredAccuracy() const { return desiredAccuracy; }
    float UpdateDistance() const { return updateDistance; }

    // Movements. Each replaces the current one from where the player is now, and a running
    // service delivers a fix at once and then one a second. Refused movements log, return
    // false and leave the player as they were.
    // The player stands there (the next fix is there).
    bool Teleport(GeoPoint at);
    // Walk along a bearing (degrees from north) for that many metres (infinite: until another
    // movement), at metresPerSecond.
    bool WalkBearing(double bearingDegrees, double metres, double metresPerSecond);
    // Walk in a straight line to a point at metresPerSecond.
    bool WalkTo(GeoPoint to, double metresPerSecond);
    // Replay a recorded track from its first point in its own time.
    void Replay(GpxTrack track);
    // Stand still where the player is now (an arrow key let go).
    void Halt();
    // The current movement's last fix time has come: a walk stands on its end, a track
    // replay on its last point; always true when standing still.
    bool HasArrived();
    // Where the player is now, between fixes too.
    GeoPoint Position();

private:
    void Sync();
    void Begin(std::unique_ptr<LocationMovement> next);
    void Deliver(int64_t tick, double time);

    bool enabled = true;
    double startDelay = 1.0;
    StartOutcome outcome = StartOutcome::RUNS;
    float horizontalAccuracy = 5;
    float verticalAccuracy = 8;
    float desiredAccuracy = 0;
    float updateDistance = 0;

    LocationServiceStatus status = LocationServiceStatus::STOPPED;
    double startedAt = 0;
    double runningSince = 0;
    LocationInfo last;

    std::unique_ptr<LocationMovement> movement;
    double movementStart = 0;
    uint64_t movementNumber = 0;
    uint64_t deliveredMovement = 0;
    int64_t deliveredTick = -1;

    // The service's own clock: engine unscaled seconds, carried on across engine restarts.
    double now = 0;
    double lastEngineTime = 0;
};

// The installed location service when it is the simulated one, else nullptr.
LocationSimulator* SimulatedLocation();

}  // namespace engine
