// Number and date formats of a locale ("pt-BR", "en-US" or the invariant one), independent
// of the process's C locale: what the player reads on screen and what the device's number
// format makes of a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace engine {

enum class DateOrder { DAY_MONTH_YEAR, MONTH_DAY_YEAR };

struct Locale {
    std::string Name;
    char DecimalSeparator = '.';
    char GroupSeparator = ',';
    DateOrder Dates = DateOrder::MONTH_DAY_YEAR;
    bool TwelveHourClock = false;

    // The culture-neutral formats: decimal point, comma groups, MM/dd/yyyy, 24-hour clock.
    static Locale Invariant();
    // The locale of that name ("pt-BR", "en-US"; case and '_' for '-' do not matter), or
    // nothing when this table does not know it.
    static std::optional<Locale> Find(std::string_view name);
    // The locale of that name, or the invariant one when it is unknown.
    static Locale Named(std::string_view name);
};

// value with exactly `decimals` digits after the separator, like the custom format "0.00":
// no group separators unless asked, halves rounded away from zero on the value's 15
// significant digits (7 for a float), no minus sign when the result reads as zero.
std::string FormatNumber(double value, int decimals, const Locale& locale,
                         bool groupThousands = false);
std::string FormatNumber(float value, int decimals, const Locale& locale,
                         bool groupThousands = false);
// The default text of a number: its shortest round-trip digits with the locale's separator
// ("-23,5505" in pt-BR); exponent form ("1E-05", "1,5E+15") below 0.0001 and from 1E+15 on.
std::string FormatGeneral(double value, const Locale& locale);
std::string FormatGeneral(float value, const Locale& locale);

// A decimal number written in the locale: optional sign, digits with group separators only
// where groups of three belong ("1.234,5" in pt-BR, but "150.5" there is refused), one
// decimal separator, optional exponent, surrounding spaces ignored. Nothing when the text is
// not such a number or not finite.
std::optional<double> ParseNumber(std::string_view text, const Locale& locale);
// A number in the machine form servers and files write: decimal point, no group separators.
std::optional<double> ParseInvariant(std::string_view text);

// The short date: "23/12/2026" in pt-BR, "12/23/2026" in en-US and invariant.
std::string FormatDate(const LocalDateTime& date, const Locale& locale);
// The default date and time: "23/12/2026 10:00:00", "12/23/2026 10:00:00 AM".
std::string FormatDateTime(const LocalDateTime& date, const Locale& locale);

}  // namespace engine
