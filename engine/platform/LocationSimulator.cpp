/*
 * Turns engine time into a service status and once-a-second fixes without a thread or timer. Calls
 * that depend on time run Sync, which advances the private clock, settles a pending start and
 * delivers a due fix. Setters sync before they change anything, so time already passed is judged
 * under the old settings. Begin swaps movements and numbers them, which lets a running service
 * notice the change and deliver at once. Fixes sample the movement at whole seconds, while
 * Position reads it at the exact time.
 */
#include "engine/platform/LocationSimulator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Locale.h"

namespace engine {
namespace {

// Fixed steps add up to a hair under whole seconds; this keeps a fix from slipping a frame.
constexpr double EPSILON = 1e-6;

bool ValidPoint(const GeoPoint& p) {
    return std::isfinite(p.Latitude) && std::isfinite(p.Longitude) && p.Latitude >= -90 &&
           p.Latitude <= 90 && p.Longitude >= -180 && p.Longitude <= 180;
}

std::string Describe(const GeoPoint& p) {
    return "(" + FormatGeneral(p.Latitude, Locale::Invariant()) + ", " +
           FormatGeneral(p.Longitude, Locale::Invariant()) + ")";
}

}  // namespace

LocationSimulator::LocationSimulator(GeoPoint at) : movement(std::make_unique<StandStill>(at)) {}

void LocationSimulator::Sync() {
    Engine* engine = Engine::TryCurrent();
    double engineTime = engine ? engine->UnscaledTime() : 0.0;
    // A new engine (a restart of the game) starts its clock at 0 again; ours runs on.
    now += engineTime >= lastEngineTime ? engineTime - lastEngineTime : engineTime;
    lastEngineTime = engineTime;

    if (status == LocationServiceStatus::INITIALIZING && outcome != StartOutcome::NEVER_RUNS &&
        now + EPSILON >= startedAt + startDelay) {
        // Running counts from the moment the delay ended, not from the call that noticed it, so
        // rare polling does not shift the time of the first fix.
        runningSince = startedAt + startDelay;
        if (outcome == StartOutcome::FAILS) {
            status = LocationServiceStatus::FAILED;
        } else {
            status = LocationServiceStatus::RUNNING;
            // Ticks are never negative, so -1 forces a fix on entering RUNNING even if this tick
            // of this movement was delivered before a stop.
            deliveredTick = -1;
        }
    }
    if (status != LocationServiceStatus::RUNNING) return;
    // Whole seconds since the movement began. With movementStart 2.5 and now 5.7 the tick is 3 and
    // its fix dates from 5.5, or from runningSince if that is later. Seconds missed between two
    // calls are not made up; only the newest tick is delivered.
    auto tick = static_cast<int64_t>(std::floor(std::max(0.0, now - movementStart) + EPSILON));
    if (tick != deliveredTick || movementNumber != deliveredMovement)
        Deliver(tick, std::max(movementStart + static_cast<double>(tick), runningSince));
}

void LocationSimulator::Deliver(int64_t tick, double time) {
    GeoPoint p = movement->PositionAt(static_cast<double>(tick));
    last.Latitude = static_cast<float>(p.Latitude);
    last.Longitude = static_cast<float>(p.Longitude);
    last.Altitude = static_cast<float>(p.Altitude);
    last.HorizontalAccuracy = horizontalAccuracy;
    last.VerticalAccuracy = verticalAccuracy;
    // Dates the fix back by its age on the service's clock: a fix due at 5.5 but noticed at 5.7 is
    // stamped 0.2 s before the wall clock's present time.
    last.Timestamp = Clock().Now().ToSeconds() - (now - time);
    deliveredTick = tick;
    deliveredMovement = movementNumber;
}

// The wishes are recorded even when the call changes nothing else. A FAILED service may be started
// again just like a stopped one.
void LocationSimulator::Start(float desiredAccuracyInMeters, float updateDistanceInMeters) {
    Sync();
    desiredAccuracy = desiredAccuracyInMeters;
    updateDistance = updateDistanceInMeters;
    if (!enabled) {
        status = LocationServiceStatus::FAILED;
        return;
    }
    if (status == LocationServiceStatus::INITIALIZING || status == LocationServiceStatus::RUNNING)
        return;
    status = LocationServiceStatus::INITIALIZING;
    startedAt = now;
    // With a delay of 0 this second pass settles the start, and delivers the first fix if it runs,
    // before Start returns.
    Sync();
}

void LocationSimulator::Stop() {
    // Syncing first lets a fix that is already due reach the last data before delivery ends.
    Sync();
    status = LocationServiceStatus::STOPPED;
}

LocationServiceStatus LocationSimulator::Status() {
    Sync();
    return status;
}

LocationInfo LocationSimulator::LastData() {
    Sync();
    return last;
}

void LocationSimulator::SetEnabledByUser(bool allowed) {
    Sync();
    enabled = allowed;
    if (!allowed &&
        (status == LocationServiceStatus::INITIALIZING || status == LocationServiceStatus::RUNNING))
        status = LocationServiceStatus::FAILED;
}

void LocationSimulator::SetStartDelay(double seconds) {
    Sync();
    // A start still pending is measured against the new delay from its original startedAt.
    // Negative and non-finite values become 0.
    startDelay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void LocationSimulator::SetStartOutcome(StartOutcome next) {
    Sync();
    outcome = next;
}

void LocationSimulator::Fail() {
    Sync();
    if (status == LocationServiceStatus::INITIALIZING || status == LocationServiceStatus::RUNNING)
        status = LocationServiceStatus::FAILED;
}

void LocationSimulator::SetAccuracy(float horizontal, float vertical) {
    Sync();
    horizontalAccuracy = horizontal;
    verticalAccuracy = vertical;
}

// The first Sync closes the old movement at the present time, which becomes the new start. The
// second sees the raised number and, while running, delivers tick 0 of the new movement.
void LocationSimulator::Begin(std::unique_ptr<LocationMovement> next) {
    Sync();
    movement = std::move(next);
    movementStart = now;
    ++movementNumber;
    Sync();
}

GeoPoint LocationSimulator::Position() {
    Sync();
    return movement->PositionAt(now - movementStart);
}

bool LocationSimulator::Teleport(GeoPoint at) {
    if (!ValidPoint(at)) {
        Debug::LogError("[GPS] Teleport to " + Describe(at) +
                        " refused: latitude must lie in -90..90 and longitude in -180..180");
        return false;
    }
    Begin(std::make_unique<StandStill>(at));
    return true;
}

bool LocationSimulator::WalkBearing(double bearingDegrees, double metres, double metresPerSecond) {
    // Position has to be read from the old movement here, before Begin replaces it, or the walk
    // would not start where the player is.
    std::optional<Walk> walk = Walk::ByBearing(Position(), bearingDegrees, metres, metresPerSecond);
    if (!walk) {
        Debug::LogError(
            "[GPS] Walk refused: give a finite bearing, metres of 0 or more and a "
            "positive speed");
        return false;
    }
    Begin(std::make_unique<Walk>(*walk));
    return true;
}

bool LocationSimulator::WalkTo(GeoPoint to, double metresPerSecond) {
    std::optional<Walk> walk =
        ValidPoint(to) ? Walk::Toward(Position(), to, metresPerSecond) : std::nullopt;
    if (!walk) {
        Debug::LogError("[GPS] Walk to " + Describe(to) +
                        " refused: give a point on the globe and a positive speed");
        return false;
    }
    Begin(std::make_unique<Walk>(*walk));
    return true;
}

void LocationSimulator::Replay(GpxTrack track) {
    Begin(std::make_unique<TrackReplay>(std::move(track)));
}

void LocationSimulator::Halt() { Begin(std::make_unique<StandStill>(Position())); }

bool LocationSimulator::HasArrived() {
    Sync();
    // Time is floored as for fixes, so arrival coincides with a tick: a walk of 2.5 s has arrived
    // at second 3, not at 2.5. An infinite duration is never reached.
    return std::floor(std::max(0.0, now - movementStart) + EPSILON) >= movement->Duration();
}

LocationSimulator* SimulatedLocation() {
    // Unlike Location, this installs nothing: an empty slot and another kind of service both give
    // nullptr.
    return dynamic_cast<LocationSimulator*>(Services::Find<LocationService>());
}

}  // namespace engine
