/*
 * Turns GPX text into a list of points whose times count from the first one, or into a single
 * failure with its line. Parse and Load both hand their text to ReadPoints, which checks every
 * point as it goes and stops at the first bad one. Refuse then formats that failure for the log
 * and the caller. The small readers above ParseTime eat a string_view from the front, so their
 * calls must follow the order of the text.
 */
#include "engine/platform/GpxTrack.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Locale.h"

namespace engine {
namespace {

// pugixml reports byte offsets; people read line numbers.
int LineAt(std::string_view text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    size_t end = std::min(static_cast<size_t>(offset), text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

// Eats exactly that many digits from the front: with 4, "2026-12" gives 2026 and leaves "-12". On
// failure neither text nor out changes. The value is not checked for overflow, so digits must stay
// small; the calls here ask for at most 4.
bool ReadInt(std::string_view& text, size_t digits, int& out) {
    if (text.size() < digits) return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    out = value;
    return true;
}

// Eats c when it comes next and otherwise leaves the text alone, so it serves for both required
// and optional characters.
bool Take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// An ISO 8601 time as GPX writes it, "2026-12-23T10:00:00Z", with optional fraction of a
// second and optional "+hh:mm" offset instead of Z; seconds since 1970 UTC.
std::optional<double> ParseTime(std::string_view text) {
    int year, month, day, hour, minute, second;
    if (!ReadInt(text, 4, year) || !Take(text, '-') || !ReadInt(text, 2, month) ||
        !Take(text, '-') || !ReadInt(text, 2, day) || !Take(text, 'T') || !ReadInt(text, 2, hour) ||
        !Take(text, ':') || !ReadInt(text, 2, minute) || !Take(text, ':') ||
        !ReadInt(text, 2, second))
        return std::nullopt;
    double fraction = 0;
    if (Take(text, '.')) {
        double scale = 0.1;
        size_t digits = 0;
        // Each digit weighs a tenth of the one before: ".25" adds 2 × 0.1 and 5 × 0.01. A point
        // with no digit behind it is refused below.
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
            fraction += (text.front() - '0') * scale;
            scale /= 10;
            text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    int offsetSeconds = 0;
    // A text that ends here, with neither Z nor offset, is read as UTC because offsetSeconds stays
    // 0.
    if (!Take(text, 'Z') && !text.empty()) {
        // The sign is looked at before Take removes it; a character that is neither plus nor minus
        // gets 1 here but is refused on the next line.
        int sign = text.front() == '-' ? -1 : 1;
        if (!Take(text, '+') && !Take(text, '-')) return std::nullopt;
        int offsetHours, offsetMinutes;
        if (!ReadInt(text, 2, offsetHours) || !Take(text, ':') || !ReadInt(text, 2, offsetMinutes))
            return std::nullopt;
        // The offset is how far local time is ahead of UTC, so it is subtracted at the end:
        // 10:00:00-03:00 gives -10800 and becomes 13:00:00 UTC.
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    if (!text.empty()) return std::nullopt;
    using namespace std::chrono;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // The ok() call refuses dates such as 30 February. Second 60 is let through for leap seconds
    // and counts as the first second of the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    double days = static_cast<double>(sys_days(date).time_since_epoch().count());
    return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second + fraction - offsetSeconds;
}

std::string Trimmed(const char* text) {
    std::string_view view(text);
    while (!view.empty() && std::strchr(" \t\r\n", view.front())) view.remove_prefix(1);
    while (!view.empty() && std::strchr(" \t\r\n", view.back())) view.remove_suffix(1);
    return std::string(view);
}

struct Failure {
    int Line;
    std::string What;
};

// Returns nothing on success. The vector must come in empty, since emptiness marks the first
// point; after a failure it may hold the points read so far, which both callers drop.
std::optional<Failure> ReadPoints(std::string_view text, std::vector<TrackPoint>& points) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        return Failure{LineAt(text, parsed.offset),
                       std::string("not well-formed XML: ") + parsed.description()};
    pugi::xml_node gpx = document.child("gpx");
    if (!gpx) return Failure{1, "the document is not GPX (no gpx element)"};
    auto line = [&](const pugi::xml_node& node) { return LineAt(text, node.offset_debug()); };

    // Both times live outside the loops, so all tracks and segments share one timeline and a later
    // segment may not start before the previous one ended.
    double firstTime = 0;
    double previousTime = 0;
    for (pugi::xml_node trk : gpx.children("trk"))
        for (pugi::xml_node segment : trk.children("trkseg"))
            for (pugi::xml_node point : segment.children("trkpt")) {
                pugi::xml_attribute lat = point.attribute("lat");
                pugi::xml_attribute lon = point.attribute("lon");
                if (!lat || !lon) return Failure{line(point), "trkpt without lat and lon"};
                std::optional<double> latitude = ParseInvariant(lat.value());
                std::optional<double> longitude = ParseInvariant(lon.value());
                if (!latitude || *latitude < -90 || *latitude > 90)
                    return Failure{line(point), "latitude '" + std::string(lat.value()) +
                                                    "' is not a number from -90 to 90"};
                if (!longitude || *longitude < -180 || *longitude > 180)
                    return Failure{line(point), "longitude '" + std::string(lon.value()) +
                                                    "' is not a number from -180 to 180"};
                pugi::xml_node time = point.child("time");
                if (!time) return Failure{line(point), "trkpt without a time"};
                std::string timeText = Trimmed(time.text().get());
                std::optional<double> seconds = ParseTime(timeText);
                if (!seconds)
                    return Failure{line(time), "time '" + timeText + "' is not an ISO 8601 time"};
                if (points.empty()) firstTime = *seconds;
                // Equal times pass, so two points may share a second; whoever interpolates between
                // points must expect a span of 0.
                if (!points.empty() && *seconds < previousTime)
                    return Failure{line(time),
                                   "time " + timeText + " goes back before the previous point"};
                previousTime = *seconds;
                // A missing ele means altitude 0, while one that is present but unreadable refuses
                // the whole track.
                double altitude = 0;
                if (pugi::xml_node ele = point.child("ele")) {
                    std::optional<double> value = ParseInvariant(Trimmed(ele.text().get()));
                    if (!value) return Failure{line(ele), "elevation is not a number"};
                    altitude = *value;
                }
                points.push_back({*latitude, *longitude, altitude, *seconds - firstTime});
            }
    // This check keeps the promise that a GpxTrack has at least one point, without which Duration
    // would call back() on an empty vector.
    if (points.empty()) return Failure{line(gpx), "the track has no trkpt"};
    return std::nullopt;
}

std::optional<GpxTrack> Refuse(const std::string& source, const Failure& failure,
                               std::string* error) {
    std::string what = source + "line " + std::to_string(failure.Line) + ": " + failure.What;
    Debug::LogError("[GPS] GPX track refused: " + what);
    if (error) *error = what;
    return std::nullopt;
}

}  // namespace

std::optional<GpxTrack> GpxTrack::Parse(std::string_view text, std::string* error) {
    std::vector<TrackPoint> points;
    if (auto failure = ReadPoints(text, points)) return Refuse("", *failure, error);
    return GpxTrack(std::move(points));
}

std::optional<GpxTrack> GpxTrack::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string what = "cannot read " + file.string();
        Debug::LogError("[GPS] GPX track refused: " + what);
        if (error) *error = what;
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file inserts nothing, so text stays empty and ReadPoints refuses it like any other
    // bad document.
    content << in.rdbuf();
    std::string text = content.str();
    std::vector<TrackPoint> points;
    if (auto failure = ReadPoints(text, points))
        return Refuse(file.string() + ": ", *failure, error);
    return GpxTrack(std::move(points));
}

}  // namespace engine
