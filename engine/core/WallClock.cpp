/*
 * Works with calendar dates and times as plain fields, turning them to and from text and seconds,
 * and tells the current time from one of two sources. While a fixed time is held, it is the base
 * to which the engine's unscaled seconds since the setting are added; otherwise the system clock
 * is read in local time. The sum goes through seconds and back to fields, so days, months and
 * years roll over by themselves.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

// Without a running engine this gives 0, so a clock set and read with no engine stands still at
// the time it was given.
double EngineSeconds() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->UnscaledTime() : 0.0;
}

// Takes exactly the given number of digits off the front, so signs and spaces are refused. On
// failure neither the text nor the result changes.
bool ReadInt(std::string_view& text, size_t digits, int& out) {
    if (text.size() < digits) return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    text.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    LocalDateTime t;
    if (!ReadInt(text, 4, t.Year) || !Expect(text, '-') || !ReadInt(text, 2, t.Month) ||
        !Expect(text, '-') || !ReadInt(text, 2, t.Day))
        return std::nullopt;
    if (!text.empty()) {
        if (text.front() != 'T' && text.front() != ' ') return std::nullopt;
        text.remove_prefix(1);
        if (!ReadInt(text, 2, t.Hour) || !Expect(text, ':') || !ReadInt(text, 2, t.Minute))
            return std::nullopt;
        // The seconds may be missing altogether, but a colon with no two digits after it is
        // refused.
        if (!text.empty() && (!Expect(text, ':') || !ReadInt(text, 2, t.Second)))
            return std::nullopt;
        if (!text.empty()) return std::nullopt;
    }
    using namespace std::chrono;
    year_month_day ymd{year(t.Year), month(static_cast<unsigned>(t.Month)),
                       day(static_cast<unsigned>(t.Day))};
    // Only upper limits are tested for the time, since ReadInt cannot give a negative number. The
    // calendar check refuses 30 February, for instance.
    if (!ymd.ok() || t.Hour > 23 || t.Minute > 59 || t.Second > 59) return std::nullopt;
    return t;
}

std::string LocalDateTime::ToIso() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour,
                  Minute, Second);
    return buffer;
}

double LocalDateTime::ToSeconds() const {
    using namespace std::chrono;
    sys_days days{year_month_day{year(Year), month(static_cast<unsigned>(Month)),
                                 day(static_cast<unsigned>(Day))}};
    double seconds = static_cast<double>(days.time_since_epoch().count()) * 86400.0;
    return seconds + Hour * 3600.0 + Minute * 60.0 + Second + Millisecond / 1000.0;
}

LocalDateTime LocalDateTime::FromSeconds(double seconds) {
    using namespace std::chrono;
    // Rounding down keeps the rest positive before 1970: -1 gives day -1 and 86399 seconds, which
    // is 1969-12-31 23:59:59.
    double wholeDays = std::floor(seconds / 86400.0);
    double rest = seconds - wholeDays * 86400.0;
    year_month_day ymd{sys_days{days{static_cast<long>(wholeDays)}}};
    LocalDateTime t;
    t.Year = static_cast<int>(ymd.year());
    t.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    long long millis = std::llround(rest * 1000.0);
    t.Hour = static_cast<int>(millis / 3600000);
    t.Minute = static_cast<int>(millis / 60000 % 60);
    t.Second = static_cast<int>(millis / 1000 % 60);
    t.Millisecond = static_cast<int>(millis % 1000);
    return t;
}

LocalDateTime WallClock::Now() const {
    if (fixed)
        return LocalDateTime::FromSeconds(fixed->ToSeconds() + EngineSeconds() - unscaledAtSet);
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    t.Millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

void WallClock::Set(const LocalDateTime& now) {
    fixed = now;
    unscaledAtSet = EngineSeconds();
}

void WallClock::UseRealTime() { fixed.reset(); }

// An installed clock goes first; otherwise all callers share one static clock, so setting it
// affects each of them.
WallClock& Clock() {
    if (WallClock* clock = Services::Find<WallClock>()) return *clock;
    static WallClock real;
    return real;
}

}  // namespace engine
