#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "game/geo/LatLongConverter.h"

namespace {

using game::LatLon;
using game::LatLongConverter;

// Inputs are floats like the game's own, while the references are doubles, so the tolerances cover
// only the error of the tested code.
struct Projected {
    const char* What;
    float Latitude;
    float Longitude;
    double Easting;  // reference values from the same series in double precision
    double Northing;
};

// Single precision keeps eastings within a few centimetres of the double-precision series;
// northings of millions of metres have half a metre of resolution.
constexpr double EASTING_TOLERANCE = 0.5;
// Floats between about 4.2 and 8.4 million are 0.5 apart, so this allows four steps.
constexpr double NORTHING_TOLERANCE = 2.0;

TEST(LatLongConverterTest, ProjectsEachPointInItsOwnZone) {
    // The zone is floor((longitude + 180) / 6) + 1, so longitude 180 gives 61, with its central
    // meridian at 183. Zone edges lie three degrees from the central meridian, whose easting is
    // 500000: the rows around -42 are both 306386.46 from it, on opposite sides. Southern
    // northings are counted from 10000000, hence 7401128.62 for -23.5 against 2598871.38 for 23.5.
    const Projected cases[] = {
        {"origin, zone 31 about 3 degrees east", 0.0f, 0.0f, 166021.44, 0.0},
        {"longitude -180 is zone 1", 0.0f, -180.0f, 166021.44, 0.0},
        {"longitude 180 is zone 61, not wrapped to zone 1 or 60", 0.0f, 180.0f, 166021.44, 0.0},
        {"central meridian, south: false northing", -23.5f, -45.0f, 500000.0, 7401128.62},
        {"central meridian, north", 23.5f, -45.0f, 500000.0, 2598871.38},
        {"east edge of zone 23", -23.5f, -42.0001f, 806386.46, 7397928.31},
        {"west edge of zone 24", -23.5f, -41.9999f, 193613.54, 7397928.31},
        {"Sao Paulo", -23.5505f, -46.6333f, 333287.92, 7394588.32},
        {"far north", 60.0f, 5.0f, 611544.04, 6653097.44},
        {"far south near the antimeridian", -80.0f, 179.9f, 556196.06, 1117013.30},
    };
    for (const Projected& c : cases) {
        glm::vec2 xy = LatLongConverter::LatLonToXY(LatLon(c.Latitude, c.Longitude));
        EXPECT_NEAR(xy.x, c.Easting, EASTING_TOLERANCE) << c.What;
        EXPECT_NEAR(xy.y, c.Northing, NORTHING_TOLERANCE) << c.What;
    }
}

TEST(LatLongConverterTest, NorthingsOfMirroredLatitudesOnACentralMeridianAddUpToTenMillion) {
    glm::vec2 south = LatLongConverter::LatLonToXY(LatLon(-23.5f, -45.0f));
    glm::vec2 north = LatLongConverter::LatLonToXY(LatLon(23.5f, -45.0f));
    // Added as doubles, because floats near ten million are a whole metre apart and rounding the
    // sum could use up the tolerance.
    EXPECT_NEAR(static_cast<double>(south.y) + north.y, 10000000.0, 1.0);
}

TEST(LatLongConverterTest, PointsAcrossAZoneBoundaryAreFarApartOnThePlane) {
    // About 20 metres apart on the ground, but each lies in its own zone.
    glm::vec2 west = LatLongConverter::LatLonToXY(LatLon(-23.5f, -42.0001f));
    // The eastings are about 806386 and 193614, a gap of some 612770 units. Planar distance is
    // therefore meaningful only between points of the same zone.
    glm::vec2 east = LatLongConverter::LatLonToXY(LatLon(-23.5f, -41.9999f));
    EXPECT_GT(glm::distance(west, east), 600000.0f);
}

// Great-circle distance on the mean sphere, metres: the reference for the distances below.
double GroundDistance(LatLon a, LatLon b) {
    const double radians = 3.14159265358979 / 180.0;
    const double dLat = (b.Latitude - a.Latitude) * radians;
    const double dLon = (b.Longitude - a.Longitude) * radians;
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(a.Latitude * radians) *
                                                           std::cos(b.Latitude * radians) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

// A distance is measured in the plane of the place it goes to, so it is the ground's across a
// zone boundary and across the equator too; within one zone and hemisphere it is the same as
// between the two points' own planar points.
TEST(LatLongConverterTest, DistancesAreMeasuredInThePlaneOfTheirDestination) {
    struct Case {
        const char* What;
        LatLon From;
        LatLon To;
    };
    const Case cases[] = {
        {"Curitiba (zone 22) to Sao Paulo (zone 23)",
         {-25.4284f, -49.2733f},
         {-23.5505f, -46.6333f}},
        {"Sao Paulo to Curitiba", {-23.5505f, -46.6333f}, {-25.4284f, -49.2733f}},
        {"20 m across the boundary of zones 23 and 24", {-23.5f, -42.0001f}, {-23.5f, -41.9999f}},
        {"Macapa across the equator", {0.0005f, -51.07f}, {-0.0005f, -51.07f}},
        {"Sao Paulo to Campinas, one zone", {-23.5505f, -46.6333f}, {-22.9056f, -47.0608f}},
    };
    for (const Case& c : cases) {
        const double ground = GroundDistance(c.From, c.To);
        // The ellipsoid's plane and the sphere differ by up to half a percent (more north and
        // south than east and west); a distance between two planes is off by hundreds of km.
        EXPECT_NEAR(LatLongConverter::Distance(c.From, c.To), ground, 2.0 + ground * 0.006)
            << c.What;
    }
    const LatLon saoPaulo(-23.5505f, -46.6333f), campinas(-22.9056f, -47.0608f);
    EXPECT_EQ(LatLongConverter::Distance(saoPaulo, campinas),
              glm::distance(LatLongConverter::LatLonToXY(saoPaulo),
                            LatLongConverter::LatLonToXY(campinas)))
        << "within a zone the distance is the planar points' to the last float";
}

TEST(LatLongConverterTest, OneMetreOnTheGroundIsAboutOneUnit) {
    // The reference is the ground distance between the float inputs the game has. Float
    // radians resolve about 0.4 m of longitude here and northings near 7.4 million half a
    // metre, so "about" means within half a unit.
    struct Step {
        const char* What;
        float DLatitude;
        float DLongitude;
    };
    const float lat = -23.5505f, lon = -46.6333f;
    // About 111195 m. A degree of longitude shrinks with the cosine of the latitude, so the
    // eastward step is divided by it.
    const double metresPerDegree = 6371008.8 * 3.14159265358979 / 180.0;
    const Step steps[] = {
        {"east", 0.0f,
         static_cast<float>(1.0 / (metresPerDegree * std::cos(lat * 3.14159265358979 / 180.0)))},
        {"north", static_cast<float>(1.0 / metresPerDegree), 0.0f},
    };
    for (const Step& s : steps) {
        // The additions round to the nearest float, so the real step is not exactly one metre; the
        // ground distance is worked out again from the rounded values.
        LatLon a(lat, lon), b(lat + s.DLatitude, lon + s.DLongitude);
        double dLat = (static_cast<double>(b.Latitude) - a.Latitude) * metresPerDegree;
        double dLon = (static_cast<double>(b.Longitude) - a.Longitude) * metresPerDegree *
                      std::cos(lat * 3.14159265358979 / 180.0);
        double ground = std::hypot(dLat, dLon);
        float planar =
            glm::distance(LatLongConverter::LatLonToXY(a), LatLongConverter::LatLonToXY(b));
        EXPECT_NEAR(ground, 1.0, 0.25) << s.What;
        EXPECT_NEAR(planar, ground, 0.5) << s.What;
    }
}

TEST(LatLongConverterTest, InverseGivesThePositionBack) {
    const LatLon points[] = {
        LatLon(0.0f, 0.0f),  // 334 km west of the central meridian: the series' largest offsets
        LatLon(-23.5505f, -46.6333f), LatLon(23.5f, -45.0f),    LatLon(60.0f, 5.0f),
        LatLon(-80.0f, 179.9f),       LatLon(-23.5f, -41.9999f)};
    for (const LatLon& p : points) {
        glm::vec2 xy = LatLongConverter::LatLonToXY(p);
        // The inverse cannot tell the zone or hemisphere from the coordinates, so both are passed
        // in. Longitude -46.6333 gives floor(133.3667 / 6) + 1 = 23. The equator counts as north,
        // in line with its northing of 0.
        float zone = std::floor((p.Longitude + 180.0f) / 6.0f) + 1.0f;
        std::array<float, 2> back{};
        LatLongConverter::UTMXYToLatLon(xy.x, xy.y, zone, p.Latitude < 0, back);
        // The results are in radians, latitude first. A tolerance of 2e-5 degrees is about two
        // metres of latitude.
        EXPECT_NEAR(LatLongConverter::RadToDeg(back[0]), p.Latitude, 2e-5) << p.ToString();
        EXPECT_NEAR(LatLongConverter::RadToDeg(back[1]), p.Longitude, 2e-5) << p.ToString();
    }
}

class LatLonTextTest : public ::testing::Test {
protected:
    // The service registry outlives a single test, so the device is cleared to keep its locale
    // from reaching the next one.
    void TearDown() override { engine::Services::Clear(); }
    void UseLocale(const std::string& locale) {
        auto device = std::make_unique<engine::DeviceInfo>();
        device->Locale = locale;
        engine::Services::Set(std::move(device));
    }
};

TEST_F(LatLonTextTest, WritesTheDeviceNumberFormatAndTheFlag) {
    UseLocale("pt-BR");
    // The comma is both decimal sign and separator here, so this text is for display and is
    // awkward to parse back. The flag defaults to true when it is left out.
    EXPECT_EQ(LatLon(-23.5505f, -46.6333f).ToString(), "(-23,5505,-46,6333)[True]");
    UseLocale("en-US");
    EXPECT_EQ(LatLon(-23.5505f, -46.6333f, false).ToString(), "(-23.5505,-46.6333)[False]");
}

}  // namespace
