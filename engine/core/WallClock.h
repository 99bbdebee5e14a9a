// The local date and time of day (event dates, villain ages). Runs on the real clock unless
// set; once set it runs on with the engine's unscaled time, so tests and scenarios control it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    // Parses "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T; seconds optional). Refuses
    // dates that name no calendar day.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // "YYYY-MM-DDTHH:MM:SS".
    std::string ToIso() const;
    // Seconds since 1970-01-01 00:00 of the same local calendar (no time zone involved).
    double ToSeconds() const;
    static LocalDateTime FromSeconds(double seconds);
    auto operator<=>(const LocalDateTime&) const = default;
};

class WallClock {
public:
    // The local date and time now.
    LocalDateTime Now() const;
    // From now on the clock reads this, moving on with the engine's unscaled time.
    void Set(const LocalDateTime& now);
    // Back to the real clock.
    void UseRealTime();
    bool IsSet() const { return fixed.has_value(); }

private:
    std::optional<LocalDateTime> fixed;
    double unscaledAtSet = 0;
};

// The installed wall clock (a real one when none was installed).
WallClock& Clock();

}  // namespace engine
