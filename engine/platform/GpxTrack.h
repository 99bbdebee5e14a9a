// A GPS track read from a GPX file (trk/trkseg/trkpt with lat, lon, time and optional ele),
// for replaying a walk recorded at the event. A malformed track is refused with the line it
// failed on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TrackPoint {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Seconds = 0;  // since the track's first point
};

class GpxTrack {
public:
    // Reads a track from GPX text. On failure returns nothing, writes "[GPS] GPX track refused:
    // line N: what" to the log and, when given, "line N: what" into *error.
    static std::optional<GpxTrack> Parse(std::string_view text, std::string* error = nullptr);
    // The same from a file; the log line and error start with the file name ("FILE: line N: what").
    static std::optional<GpxTrack> Load(const std::filesystem::path& file,
                                        std::string* error = nullptr);

    // The points in file order (segments joined), at least one, times never going back.
    const std::vector<TrackPoint>& Points() const { return points; }
    // Seconds from the first point to the last.
    double Duration() const { return points.back().Seconds; }

private:
    explicit GpxTrack(std::vector<TrackPoint> points) : points(std::move(points)) {}
    std::vector<TrackPoint> points;
};

}  // namespace engine
