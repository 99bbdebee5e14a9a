// The transverse Mercator (UTM, WGS 84) projection the game measures every distance with:
// a position becomes a planar point in metres and distances are plain Euclidean ones. All
// arithmetic is single precision, constants included, so distances match the game's rules
// to the last float.
#pragma once

#include <array>
#include <glm/vec2.hpp>

#include "game/geo/LatLon.h"

namespace game {

class LatLongConverter {
public:
    // Easting and northing in metres, each position projected in its own 6-degree zone
    // (no special zones, no wrap at 180 degrees; longitude 180 is zone 61).
    static glm::vec2 LatLonToXY(const LatLon& latLon);
    // The 6-degree zone a position falls in.
    static float ZoneOf(const LatLon& latLon);
    // Easting and northing of a position in the plane of that zone, with the southern
    // hemisphere's false northing when south is set (whichever side of the equator the
    // position itself lies on).
    static glm::vec2 LatLonToXY(const LatLon& latLon, float zone, bool south);
    // Planar distance in metres from one position to another, both projected in the plane of
    // the second (its zone and hemisphere). Two positions each in its own zone or hemisphere
    // lie in different planes, where no distance between them means anything; in one plane
    // the distance is the ground's, and within one zone and hemisphere it is the same as
    // between their own planar points.
    static float Distance(const LatLon& from, const LatLon& to);

    static float DegToRad(float deg);
    static float RadToDeg(float rad);
    // Length of the meridian from the equator to latitude phi (radians), metres.
    static float ArcLengthOfMeridian(float phi);
    // Central meridian of a UTM zone, radians.
    static float UTMCentralMeridian(float zone);
    // The latitude (radians) whose meridian arc is y metres long.
    static float FootpointLatitude(float y);
    // Transverse Mercator projection of phi, lambda (radians) about lambda0, without the UTM
    // scale factor and false easting and northing.
    static void MapLatLonToXY(float phi, float lambda, float lambda0, std::array<float, 2>& xy);
    // The inverse of MapLatLonToXY: philambda receives latitude and longitude in radians.
    static void MapXYToLatLon(float x, float y, float lambda0, std::array<float, 2>& philambda);
    // UTM easting and northing of lat, lon (radians) in that zone; returns the zone.
    static float LatLonToUTMXY(float lat, float lon, float zone, std::array<float, 2>& xy);
    // Latitude and longitude (radians) of a UTM point of that zone; southhemi when the
    // northing carries the southern false northing.
    static void UTMXYToLatLon(float x, float y, float zone, bool southhemi,
                              std::array<float, 2>& latlon);

private:
    static constexpr float PI = 3.1415927f;
    static constexpr float sm_a = 6378137.0f;
    static constexpr float sm_b = 6356752.5f;
    static constexpr float UTMScaleFactor = 0.9996f;
};

}  // namespace game
