/*
 * Computes where a walker is after a number of seconds, on a spherical earth with angles in
 * degrees and lengths in metres. The free functions give distance, bearing and end point along a
 * great circle. Walk builds on them for a constant speed, and TrackReplay interpolates between
 * recorded points instead. Both hold their last position once time has run out.
 */
#include "engine/platform/LocationMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

constexpr double EARTH_RADIUS = 6371008.8;  // mean radius, metres

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Maps to -180 up to but not including 180. For 190, fmod gives 10 and the result is -170; fmod
// keeps the sign of its input, so -190 needs the added turn to reach 170.
double WrapLongitude(double longitude) {
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped - 180.0;
}

bool ValidSpeed(double metresPerSecond) {
    return std::isfinite(metresPerSecond) && metresPerSecond > 0;
}

}  // namespace

double GroundDistance(const GeoPoint& from, const GeoPoint& to) {
    double phi1 = Radians(from.Latitude), phi2 = Radians(to.Latitude);
    double dPhi = phi2 - phi1, dLambda = Radians(to.Longitude - from.Longitude);
    double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding can push the root slightly above 1 for opposite points, where asin would return
    // NaN.
    return 2 * EARTH_RADIUS * std::asin(std::min(1.0, std::sqrt(h)));
}

double InitialBearing(const GeoPoint& from, const GeoPoint& to) {
    double phi1 = Radians(from.Latitude), phi2 = Radians(to.Latitude);
    double dLambda = Radians(to.Longitude - from.Longitude);
    double y = std::sin(dLambda) * std::cos(phi2);
    double x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    // atan2 gives -180 to 180, so a turn is added and wrapped: west comes as -90 and leaves as
    // 270.
    return std::fmod(Degrees(std::atan2(y, x)) + 360.0, 360.0);
}

GeoPoint DestinationPoint(const GeoPoint& from, double bearingDegrees, double metres) {
    double delta = metres / EARTH_RADIUS;
    double theta = Radians(bearingDegrees);
    double phi1 = Radians(from.Latitude), lambda1 = Radians(from.Longitude);
    double sinPhi2 =
        std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    double phi2 = std::asin(std::clamp(sinPhi2, -1.0, 1.0));
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * sinPhi2);
    return GeoPoint{Degrees(phi2), WrapLongitude(Degrees(lambda2)), from.Altitude};
}

std::optional<Walk> Walk::ByBearing(GeoPoint from, double bearingDegrees, double metres,
                                    double metresPerSecond) {
    // Infinite metres are allowed and mean a walk without end. NaN needs its own test because
    // comparing it with 0 is false.
    if (!ValidSpeed(metresPerSecond) || !std::isfinite(bearingDegrees) || std::isnan(metres) ||
        metres < 0)
        return std::nullopt;
    return Walk(from, bearingDegrees, metres, metresPerSecond, std::nullopt);
}

std::optional<Walk> Walk::Toward(GeoPoint from, GeoPoint to, double metresPerSecond) {
    if (!ValidSpeed(metresPerSecond)) return std::nullopt;
    to.Altitude = from.Altitude;
    return Walk(from, InitialBearing(from, to), GroundDistance(from, to), metresPerSecond, to);
}

GeoPoint Walk::PositionAt(double seconds) const {
    double walked = std::max(0.0, seconds) * speed;
    // Returning the stored target makes the walk end exactly on it, free of the rounding in
    // DestinationPoint. A walk by bearing has no target and stops at its length below.
    if (walked >= metres && end) return *end;
    return DestinationPoint(from, bearing, std::min(walked, metres));
}

double Walk::Duration() const {
    return std::isinf(metres) ? std::numeric_limits<double>::infinity() : metres / speed;
}

GeoPoint TrackReplay::PositionAt(double seconds) const {
    const std::vector<TrackPoint>& points = track.Points();
    // Finds the first point strictly later than seconds, so of several points sharing that time
    // the last one becomes a.
    auto next = std::upper_bound(points.begin(), points.end(), seconds,
                                 [](double s, const TrackPoint& p) { return s < p.Seconds; });
    // Before the first point, this step makes a the first point and the clamp below holds f at 0.
    // With a single point it reaches the end, and that point is returned.
    if (next == points.begin()) ++next;
    if (next == points.end())
        return GeoPoint{points.back().Latitude, points.back().Longitude, points.back().Altitude};
    const TrackPoint& a = *(next - 1);
    const TrackPoint& b = *next;
    double span = b.Seconds - a.Seconds;
    // Between points at 10 and 20 seconds, 12.5 gives 0.25. The span is 0 when the first two
    // points share a time and seconds lies before them; f is then 1, which avoids dividing by
    // zero.
    double f = span > 0 ? std::clamp((seconds - a.Seconds) / span, 0.0, 1.0) : 1.0;
    return GeoPoint{a.Latitude + (b.Latitude - a.Latitude) * f,
                    a.Longitude + (b.Longitude - a.Longitude) * f,
                    a.Altitude + (b.Altitude - a.Altitude) * f};
}

}  // namespace engine
