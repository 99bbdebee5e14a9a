/*
 * Turns latitude and longitude into planar metres with power series on an ellipsoid, and turns
 * such points back. Degrees become radians first, then MapLatLonToXY computes raw coordinates
 * about a central meridian, and its callers add the UTM scale and false offsets. The inverse takes
 * those offsets off again and starts from FootpointLatitude. Nothing is stored between calls, so
 * the order of calls is free, but two points can be compared only when projected with the same
 * zone and hemisphere.
 */
#include "game/geo/LatLongConverter.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace game {

glm::vec2 LatLongConverter::LatLonToXY(const LatLon& latLon) {
    std::array<float, 2> xy{};
    LatLonToUTMXY(DegToRad(latLon.Latitude), DegToRad(latLon.Longitude), ZoneOf(latLon), xy);
    return {xy[0], xy[1]};
}

// The floor makes each zone include its western edge. Longitude -46.6 gives 133.4 / 6 = 22.23, so
// zone 23, whose central meridian is 6 * 23 - 183 = -45 degrees.
float LatLongConverter::ZoneOf(const LatLon& latLon) {
    return std::floor((latLon.Longitude + 180.0f) / 6.0f) + 1.0f;
}

// The caller decides on the false northing here, unlike in LatLonToUTMXY, where the sign of the
// northing decides. That keeps points on both sides of the equator in one continuous plane: with
// south set, a point 50 m north of it gets 10,000,050.
glm::vec2 LatLongConverter::LatLonToXY(const LatLon& latLon, float zone, bool south) {
    std::array<float, 2> xy{};
    MapLatLonToXY(DegToRad(latLon.Latitude), DegToRad(latLon.Longitude), UTMCentralMeridian(zone),
                  xy);
    xy[0] = xy[0] * UTMScaleFactor + 500000.0f;
    xy[1] = xy[1] * UTMScaleFactor;
    if (south) xy[1] = xy[1] + 10000000.0f;
    return {xy[0], xy[1]};
}

float LatLongConverter::Distance(const LatLon& from, const LatLon& to) {
    // The zone comes from the second position alone, so swapping the arguments can change the
    // result when the two lie in different zones.
    const float zone = ZoneOf(to);
    // The hemisphere as the point's own projection tells it (a negative northing).
    const bool south = LatLonToXY(to, zone, false).y < 0.0f;
    // Both points get the same false offsets, which cancel out in the difference.
    return glm::distance(LatLonToXY(from, zone, south), LatLonToXY(to, zone, south));
}

float LatLongConverter::DegToRad(float deg) { return deg / 180.0f * PI; }

float LatLongConverter::RadToDeg(float rad) { return rad / PI * 180.0f; }

// The leading term is alpha * phi, an arc on a mean radius, and the sine terms correct it for the
// flattening. The result is 0 at the equator and negative for southern latitudes; the hemisphere
// tests on the northing rely on that sign.
float LatLongConverter::ArcLengthOfMeridian(float phi) {
    float n = (sm_a - sm_b) / (sm_a + sm_b);
    float alpha =
        (sm_a + sm_b) / 2.0f * (1.0f + std::pow(n, 2.0f) / 4.0f + std::pow(n, 4.0f) / 64.0f);
    float beta =
        -3.0f * n / 2.0f + 9.0f * std::pow(n, 3.0f) / 16.0f + -3.0f * std::pow(n, 5.0f) / 32.0f;
    float gamma = 15.0f * std::pow(n, 2.0f) / 16.0f + -15.0f * std::pow(n, 4.0f) / 32.0f;
    float delta = -35.0f * std::pow(n, 3.0f) / 48.0f + 105.0f * std::pow(n, 5.0f) / 256.0f;
    float epsilon = 315.0f * std::pow(n, 4.0f) / 512.0f;
    return alpha * (phi + beta * std::sin(2.0f * phi) + gamma * std::sin(4.0f * phi) +
                    delta * std::sin(6.0f * phi) + epsilon * std::sin(8.0f * phi));
}

float LatLongConverter::UTMCentralMeridian(float zone) { return DegToRad(6.0f * zone - 183.0f); }

// Inverts ArcLengthOfMeridian by a series of its own: y / alpha is the first estimate in radians,
// corrected by sines of it. Alpha must stay the same as there, and y must come without scale
// factor or false northing.
float LatLongConverter::FootpointLatitude(float y) {
    float n = (sm_a - sm_b) / (sm_a + sm_b);
    float alpha =
        (sm_a + sm_b) / 2.0f * (1.0f + std::pow(n, 2.0f) / 4.0f + std::pow(n, 4.0f) / 64.0f);
    float yScaled = y / alpha;
    float beta =
        3.0f * n / 2.0f + -27.0f * std::pow(n, 3.0f) / 32.0f + 269.0f * std::pow(n, 5.0f) / 512.0f;
    float gamma = 21.0f * std::pow(n, 2.0f) / 16.0f + -55.0f * std::pow(n, 4.0f) / 32.0f;
    float delta = 151.0f * std::pow(n, 3.0f) / 96.0f + -417.0f * std::pow(n, 5.0f) / 128.0f;
    float epsilon = 1097.0f * std::pow(n, 4.0f) / 512.0f;
    return yScaled + beta * std::sin(2.0f * yScaled) + gamma * std::sin(4.0f * yScaled) +
           delta * std::sin(6.0f * yScaled) + epsilon * std::sin(8.0f * yScaled);
}

// The longitude enters only as l, its offset from the central meridian. Easting uses odd powers of
// l and northing even ones, so points mirrored about the meridian differ only in the sign of
// xy[0].
void LatLongConverter::MapLatLonToXY(float phi, float lambda, float lambda0,
                                     std::array<float, 2>& xy) {
    float ep2 = (sm_a * sm_a - sm_b * sm_b) / (sm_b * sm_b);
    float cosPhi = std::cos(phi);
    float nu2 = ep2 * std::pow(cosPhi, 2.0f);
    float N = sm_a * sm_a / (sm_b * std::sqrt(1.0f + nu2));
    float t = std::tan(phi);
    float t2 = t * t;
    float l = lambda - lambda0;

    // Each coefficient belongs to the power of l in its name: 3, 5 and 7 go into the easting, 4, 6
    // and 8 into the northing.
    float l3coef = 1.0f - t2 + nu2;
    float l4coef = 5.0f - t2 + 9.0f * nu2 + 4.0f * (nu2 * nu2);
    float l5coef = 5.0f - 18.0f * t2 + t2 * t2 + 14.0f * nu2 - 58.0f * t2 * nu2;
    float l6coef = 61.0f - 58.0f * t2 + t2 * t2 + 270.0f * nu2 - 330.0f * t2 * nu2;
    float l7coef = 61.0f - 479.0f * t2 + 179.0f * (t2 * t2) - t2 * t2 * t2;
    float l8coef = 1385.0f - 3111.0f * t2 + 543.0f * (t2 * t2) - t2 * t2 * t2;

    xy[0] = N * cosPhi * l + N / 6.0f * std::pow(cosPhi, 3.0f) * l3coef * std::pow(l, 3.0f) +
            N / 120.0f * std::pow(cosPhi, 5.0f) * l5coef * std::pow(l, 5.0f) +
            N / 5040.0f * std::pow(cosPhi, 7.0f) * l7coef * std::pow(l, 7.0f);
    // On the central meridian l is 0 and only the arc length remains.
    xy[1] = ArcLengthOfMeridian(phi) + t / 2.0f * N * std::pow(cosPhi, 2.0f) * std::pow(l, 2.0f) +
            t / 24.0f * N * std::pow(cosPhi, 4.0f) * l4coef * std::pow(l, 4.0f) +
            t / 720.0f * N * std::pow(cosPhi, 6.0f) * l6coef * std::pow(l, 6.0f) +
            t / 40320.0f * N * std::pow(cosPhi, 8.0f) * l8coef * std::pow(l, 8.0f);
}

void LatLongConverter::MapXYToLatLon(float x, float y, float lambda0,
                                     std::array<float, 2>& philambda) {
    float phif = FootpointLatitude(y);
    float ep2 = (sm_a * sm_a - sm_b * sm_b) / (sm_b * sm_b);
    float cf = std::cos(phif);
    float nuf2 = ep2 * std::pow(cf, 2.0f);
    float Nf = sm_a * sm_a / (sm_b * std::sqrt(1.0f + nuf2));
    float tf = std::tan(phif);
    float tf2 = tf * tf;
    float tf4 = tf2 * tf2;

    // The series is written in powers of x / Nf: powers of Nf itself pass the float range
    // from the sixth on, and x to the eighth can too, which would turn the sum into NaN.
    float r = x / Nf;
    float x2poly = -1.0f - nuf2;
    float x3poly = -1.0f - 2.0f * tf2 - nuf2;
    float x4poly = 5.0f + 3.0f * tf2 + 6.0f * nuf2 - 6.0f * tf2 * nuf2 - 3.0f * (nuf2 * nuf2) -
                   9.0f * tf2 * (nuf2 * nuf2);
    float x5poly = 5.0f + 28.0f * tf2 + 24.0f * tf4 + 6.0f * nuf2 + 8.0f * tf2 * nuf2;
    float x6poly = -61.0f - 90.0f * tf2 - 45.0f * tf4 - 107.0f * nuf2 + 162.0f * tf2 * nuf2;
    float x7poly = -61.0f - 662.0f * tf2 - 1320.0f * tf4 - 720.0f * (tf4 * tf2);
    float x8poly = 1385.0f + 3633.0f * tf2 + 4095.0f * tf4 + 1575.0f * (tf4 * tf2);

    // At x = 0 the footpoint latitude is already the answer; the even powers of r correct it for
    // the distance from the meridian.
    philambda[0] =
        phif + tf / 2.0f * x2poly * std::pow(r, 2.0f) + tf / 24.0f * x4poly * std::pow(r, 4.0f) +
        tf / 720.0f * x6poly * std::pow(r, 6.0f) + tf / 40320.0f * x8poly * std::pow(r, 8.0f);
    philambda[1] =
        lambda0 + (r + x3poly * std::pow(r, 3.0f) / 6.0f + x5poly * std::pow(r, 5.0f) / 120.0f +
                   x7poly * std::pow(r, 7.0f) / 5040.0f) /
                      cf;
}

float LatLongConverter::LatLonToUTMXY(float lat, float lon, float zone, std::array<float, 2>& xy) {
    MapLatLonToXY(lat, lon, UTMCentralMeridian(zone), xy);
    xy[0] = xy[0] * UTMScaleFactor + 500000.0f;
    xy[1] = xy[1] * UTMScaleFactor;
    // A negative northing means south of the equator: -100 becomes 9,999,900.
    if (xy[1] < 0.0f) xy[1] = xy[1] + 10000000.0f;
    return zone;
}

void LatLongConverter::UTMXYToLatLon(float x, float y, float zone, bool southhemi,
                                     std::array<float, 2>& latlon) {
    // The offsets come off before the division because they were added after the scaling. An x of
    // 500000 thus lands on the central meridian.
    x = (x - 500000.0f) / UTMScaleFactor;
    if (southhemi) y -= 10000000.0f;
    y /= UTMScaleFactor;
    MapXYToLatLon(x, y, UTMCentralMeridian(zone), latlon);
}

}  // namespace game
