/*
 * Checks that GPX text becomes a list of points timed in seconds from the first, that bad tracks
 * are refused with a line number, and that a LocationSimulator can replay a track. Parse works on
 * text in memory, and Load reads a file and puts its name in the error. Replay then moves the
 * simulated position as the test steps time forward. The WALK track serves both the reading and
 * the replay test, so changing it affects the numbers in both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Services.h"
#include "engine/platform/GpxTrack.h"
#include "engine/platform/LocationSimulator.h"
#include "support/TestWorld.h"

namespace {

// Three points in two segments, at 0, 10 and 20.5 seconds. The first leg changes only latitude and
// the second only longitude, each by 0.0002 degrees, so the replay test can tell the legs apart.
// The last point has no elevation.
const char* WALK = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="event rehearsal">
  <trk><name>Entrance to food court</name>
    <trkseg>
      <trkpt lat="-23.5505" lon="-46.6333"><ele>760</ele><time>2026-12-23T10:00:00Z</time></trkpt>
      <trkpt lat="-23.5503" lon="-46.6333"><ele>762</ele><time>2026-12-23T10:00:10Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="-23.5503" lon="-46.6331"><time>2026-12-23T07:00:20.5-03:00</time></trkpt>
    </trkseg>
  </trk>
</gpx>
)";

class GpxTrackTest : public testing_support::TestWorld {};

TEST_F(GpxTrackTest, ReadsPointsOfEverySegmentWithTimesFromTheFirst) {
    std::optional<engine::GpxTrack> track = engine::GpxTrack::Parse(WALK);
    ASSERT_TRUE(track);
    // Both segments end up in one list, with no mark where the first one stops.
    ASSERT_EQ(track->Points().size(), 3u);
    EXPECT_DOUBLE_EQ(track->Points()[1].Latitude, -23.5503);
    EXPECT_DOUBLE_EQ(track->Points()[1].Altitude, 762);
    EXPECT_DOUBLE_EQ(track->Points()[1].Seconds, 10);
    EXPECT_DOUBLE_EQ(track->Points()[2].Seconds, 20.5);  // offset -03:00 is 10:00:20.5 UTC
    EXPECT_DOUBLE_EQ(track->Duration(), 20.5);
}

TEST_F(GpxTrackTest, RefusesAMalformedTrackNamingTheLine) {
    struct Case {
        const char* What;
        std::string Text;
        // Only the start of the expected message; the rest may go on with details.
        const char* Error;
    };
    const std::string head = "<gpx>\n<trk>\n<trkseg>\n";
    const std::string ok = "<trkpt lat=\"1\" lon=\"2\"><time>2026-12-23T10:00:00Z</time></trkpt>\n";
    const Case cases[] = {
        {"unclosed element", head + ok + "<trkpt lat=\"1\" lon=\"2\">\n</trkseg></trk></gpx>",
         "line 6: not well-formed XML"},  // where the mismatched end tag is
        {"no time", head + ok + "\n<trkpt lat=\"1\" lon=\"2\"/>\n</trkseg></trk></gpx>",
         "line 6: trkpt without a time"},
        {"no lon", head + "<trkpt lat=\"1\"/>\n</trkseg></trk></gpx>", "line 4: trkpt without lat"},
        {"latitude out of range", head + "<trkpt lat=\"91\" lon=\"2\"/></trkseg></trk></gpx>",
         "line 4: latitude '91'"},
        {"comma decimal", head + "<trkpt lat=\"1,5\" lon=\"2\"/></trkseg></trk></gpx>",
         "line 4: latitude '1,5'"},
        {"bad time",
         head + "<trkpt lat=\"1\" lon=\"2\">\n<time>23/12/2026</time></trkpt></trkseg></trk></gpx>",
         "line 5: time '23/12/2026'"},
        {"time going back",
         head + ok +
             "<trkpt lat=\"1\" "
             "lon=\"2\">\n<time>2026-12-23T09:59:59Z</time></trkpt></trkseg></trk></gpx>",
         "line 6: time 2026-12-23T09:59:59Z goes back"},
        {"bad elevation",
         head + "<trkpt lat=\"1\" "
                "lon=\"2\"><time>2026-12-23T10:00:00Z</time>\n<ele>high</ele></trkpt></trkseg></"
                "trk></gpx>",
         "line 5: elevation"},
        {"no points", "<?xml version=\"1.0\"?>\n<gpx>\n<trk/></gpx>",
         "line 2: the track has no trkpt"},
        {"not GPX", "<kml/>", "line 1: the document is not GPX"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::GpxTrack::Parse(c.Text, &error)) << c.What;
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.What << ": " << error;
        // A refusal is logged as well as returned, with the same text after the prefix.
        EXPECT_TRUE(Log.Contains("[GPS] GPX track refused: " + error)) << c.What;
    }
}

TEST_F(GpxTrackTest, LoadingNamesTheFile) {
    // The process id keeps test runs going on at the same time from sharing a file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("gpx-test-" + std::to_string(::getpid()) + ".gpx");
    std::ofstream(file) << "<gpx>\n<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
    std::string error;
    EXPECT_FALSE(engine::GpxTrack::Load(file, &error));
    EXPECT_EQ(error, file.string() + ": line 2: trkpt without a time");
    std::filesystem::remove(file);
    // The same path again, now deleted: the message has no line number, since nothing was parsed.
    EXPECT_FALSE(engine::GpxTrack::Load(file, &error));
    EXPECT_EQ(error, "cannot read " + file.string());
    // One log entry per failed Load, including the one for the unreadable file.
    EXPECT_EQ(Log.Count("[GPS] GPX track refused: "), 2u);
}

TEST_F(GpxTrackTest, ReplaysTheTrackInItsOwnTimeOneFixASecond) {
    StartEmptyScene();
    // The simulator starts at 0, 0, far from the track, so the first check below can pass only if
    // Replay moved it.
    auto& sim = engine::Services::Set<engine::LocationService>(
        std::make_unique<engine::LocationSimulator>(engine::GeoPoint{0, 0}));
    auto* gps = engine::SimulatedLocation();
    // Without a delay the service is running at once, so the first point can be read before any
    // time is stepped.
    gps->SetStartDelay(0);
    sim.Start(2.5f, 2.0f);
    gps->Replay(*engine::GpxTrack::Parse(WALK));
    EXPECT_FLOAT_EQ(sim.LastData().Latitude, -23.5505f);  // the first point at once
    EXPECT_FLOAT_EQ(sim.LastData().Altitude, 760.0f);

    StepSeconds(5.5);  // the fix of second 5, half-way along the first leg
    // Fixes come at whole seconds, so 5.5 seconds in, the latest is that of second 5. Half of the
    // 10 second leg gives -23.5505 + 0.0001 = -23.5504, and the altitude is midway between 760 and
    // 762.
    EXPECT_FLOAT_EQ(sim.LastData().Latitude, -23.5504f);
    EXPECT_FLOAT_EQ(sim.LastData().Altitude, 761.0f);

    StepSeconds(14.5);  // 20 s: the last leg is nearly done
    EXPECT_FALSE(gps->HasArrived());
    // Second 20 is 10 seconds into a leg of 10.5. The tolerance is about one float step at this
    // longitude, and smaller than the 0.0000095 degrees still to go, so a position already at the
    // end would fail.
    EXPECT_NEAR(sim.LastData().Longitude, -46.6333 + 0.0002 * 10 / 10.5, 4e-6);
    // This reaches second 21, past the track's 20.5, and the position stays on the last point
    // instead of running on.
    StepSeconds(1);
    EXPECT_TRUE(gps->HasArrived());
    EXPECT_FLOAT_EQ(sim.LastData().Latitude, -23.5503f);
    EXPECT_FLOAT_EQ(sim.LastData().Longitude, -46.6331f);
}

}  // namespace
