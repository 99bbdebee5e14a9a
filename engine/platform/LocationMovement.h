// Where the simulated player is over time: standing still, walking at a speed along a bearing
// or toward a point, or replaying a recorded track. Positions follow a sphere of the Earth's
// mean radius, in double precision, which is plenty for a walk through a shopping centre.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform/GpxTrack.h"

namespace engine {

struct GeoPoint {
    double Latitude = 0;   // degrees north
    double Longitude = 0;  // degrees east
    double Altitude = 0;   // metres
};

// Great-circle distance in metres.
double GroundDistance(const GeoPoint& from, const GeoPoint& to);
// Initial bearing of the great circle from one point to the other, degrees clockwise from north.
double InitialBearing(const GeoPoint& from, const GeoPoint& to);
// The point reached from `from` after `metres` along `bearingDegrees`; the altitude is kept.
GeoPoint DestinationPoint(const GeoPoint& from, double bearingDegrees, double metres);

class LocationMovement {
public:
    virtual ~LocationMovement() = default;
    // Where the player is that many seconds after the movement began.
    virtual GeoPoint PositionAt(double seconds) const = 0;
    // Seconds after which the movement has reached its end (infinite: it never ends).
    virtual double Duration() const = 0;
};

// Standing on one point.
class StandStill : public LocationMovement {
public:
    explicit StandStill(GeoPoint point) : point(point) {}
    GeoPoint PositionAt(double) const override { return point; }
    double Duration() const override { return 0; }

private:
    GeoPoint point;
};

// Walking a straight line (a great circle) at a constant speed.
class Walk : public LocationMovement {
public:
    // Along a bearing for that many metres (infinite: until another movement replaces it).
    // Nothing when the speed is not positive and finite or the distance is negative.
    static std::optional<Walk> ByBearing(GeoPoint from, double bearingDegrees, double metres,
                                         double metresPerSecond);
    // Toward a point, ending exactly on it. Nothing when the speed is not positive and finite.
    static std::optional<Walk> Toward(GeoPoint from, GeoPoint to, double metresPerSecond);

    GeoPoint PositionAt(double seconds) const override;
    double Duration() const override;

private:
    Walk(GeoPoint from, double bearing, double metres, double speed, std::optional<GeoPoint> end)
        : from(from), bearing(bearing), metres(metres), speed(speed), end(end) {}
    GeoPoint from;
    double bearing;
    double metres;
    double speed;
    std::optional<GeoPoint> end;
};

// A recorded track played back in its own time from its first point, positions interpolated
// between track points.
class TrackReplay : public LocationMovement {
public:
    explicit TrackReplay(GpxTrack track) : track(std::move(track)) {}
    GeoPoint PositionAt(double seconds) const override;
    double Duration() const override { return track.Duration(); }

private:
    GpxTrack track;
};

}  // namespace engine
