/*
 * Converts numbers and dates to and from text with separators taken from a Locale value. Output
 * goes through ToDigits, which yields bare decimal digits and an exponent; FormatFixed and
 * FormatShortest then place the separators by string work. Input goes the other way: Parse checks
 * the locale's notation while it copies the number into plain form, and from_chars reads that
 * copy. The public functions at the end only choose the precision, separators or field order.
 */
#include "engine/platform/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {

// A finite, non-negative number as decimal digits d1 d2 ... dn meaning d1.d2...dn × 10^Exponent.
struct Digits {
    // For 150.25 the digits are "15025" and Exponent is 2; the point is not stored.
    std::string Mantissa;
    int Exponent = 0;
};

// Prints in scientific form and takes that apart: "1.5025e+02" becomes "15025" and 2. One digit
// stands before the point, hence the precision of significant - 1; without significant, to_chars
// gives the shortest digits that read back as the same T. The magnitude must be finite, as the
// code counts on finding an 'e'.
template <class T>
Digits ToDigits(T magnitude, std::optional<int> significant) {
    std::array<char, 64> buffer{};
    auto result = significant
                      ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, *significant - 1)
                      : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    size_t e = text.find('e');
    Digits digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits.Mantissa.push_back(c);
    std::string_view exponent = text.substr(e + 1);
    // to_chars writes a plus sign on exponents but from_chars does not accept one.
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), digits.Exponent);
    return digits;
}

std::string Group(const std::string& integer, char separator) {
    std::string grouped;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one with 6 left and one with 3 left, giving 1,234,567.
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped.push_back(separator);
        grouped.push_back(integer[i]);
    }
    return grouped;
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// Rounds on decimal digits and not on the binary value: 1.005 is stored slightly below that, but
// its 15 digits read 1.00500000000000, so two decimals give 1.01.
template <class T>
std::string FormatFixed(T value, int significant, int decimals, const Locale& locale,
                        bool groupThousands) {
    if (auto text = NonFinite(value)) return *text;
    decimals = std::clamp(decimals, 0, 30);
    Digits digits = ToDigits(std::fabs(value), significant);
    std::string integer;
    std::string fraction;
    if (digits.Exponent >= 0) {
        // Exponent 2 means three integer digits. When the number is larger than its significant
        // digits reach, the resize fills the remaining places with zeros.
        size_t integerLength = static_cast<size_t>(digits.Exponent) + 1;
        integer = digits.Mantissa.substr(0, std::min(integerLength, digits.Mantissa.size()));
        integer.resize(integerLength, '0');
        if (integerLength < digits.Mantissa.size())
            fraction = digits.Mantissa.substr(integerLength);
    } else {
        integer = "0";
        // For 0.05 the exponent is -2, so one zero goes before the digits and the fraction starts
        // "05".
        fraction = std::string(static_cast<size_t>(-digits.Exponent - 1), '0') + digits.Mantissa;
    }
    // The first dropped digit alone decides, and it must be read before the resize below cuts it
    // off.
    bool roundUp = fraction.size() > static_cast<size_t>(decimals) &&
                   fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals), '0');
    if (roundUp) {
        // Integer and fraction are joined so that a carry can run across the separator: 9.996 to
        // two decimals is "999", which turns to "000", gains a leading 1 and splits by the
        // fraction's length into "10" and "00".
        std::string all = integer + fraction;
        size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            if (i == 0) all.insert(all.begin(), '1');
        }
        integer = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(integer.size());
    }
    size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    // Tested after rounding, so -0.004 with two decimals gives 0.00 without a minus.
    bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;

    std::string text = (value < 0 && !zero) ? "-" : "";
    text += groupThousands ? Group(integer, locale.GroupSeparator) : integer;
    if (decimals > 0) {
        text.push_back(locale.DecimalSeparator);
        text += fraction;
    }
    return text;
}

template <class T>
std::string FormatShortest(T value, const Locale& locale) {
    if (auto text = NonFinite(value)) return *text;
    // Negative zero compares equal to 0 and so also loses its sign here.
    if (value == 0) return "0";
    Digits digits = ToDigits(std::fabs(value), std::nullopt);
    std::string text = value < 0 ? "-" : "";
    const std::string& m = digits.Mantissa;
    // Exponents -4 to 14 are written out: 0.0001 stays plain, while 0.00001 goes on to the
    // exponent form.
    if (digits.Exponent >= -4 && digits.Exponent < 15) {
        if (digits.Exponent >= 0) {
            size_t integerLength = static_cast<size_t>(digits.Exponent) + 1;
            std::string integer = m.substr(0, std::min(integerLength, m.size()));
            integer.resize(integerLength, '0');
            text += integer;
            if (integerLength < m.size()) {
                text.push_back(locale.DecimalSeparator);
                text += m.substr(integerLength);
            }
        } else {
            text.push_back('0');
            text.push_back(locale.DecimalSeparator);
            text += std::string(static_cast<size_t>(-digits.Exponent - 1), '0') + m;
        }
        return text;
    }
    text.push_back(m[0]);
    if (m.size() > 1) {
        text.push_back(locale.DecimalSeparator);
        text += m.substr(1);
    }
    char exponent[16];
    // The exponent has a sign and at least two digits, so 1.5 × 10^15 ends in E+15 and 10^-5 in
    // E-05.
    std::snprintf(exponent, sizeof exponent, "E%c%02d", digits.Exponent < 0 ? '-' : '+',
                  std::abs(digits.Exponent));
    return text + exponent;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Reads the number with that decimal separator and, when given, group separator; the
// result goes through from_chars, which never looks at the C locale.
std::optional<double> Parse(std::string_view text, char decimal, std::optional<char> group) {
    text = Trim(text);
    // Gathers the number as from_chars wants it: no leading plus, no group separators, and '.' as
    // the decimal point.
    std::string normal;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal.push_back('-');
        ++i;
    }
    // Integer part: with group separators, the first group has one to three digits and every
    // later group exactly three.
    size_t integerDigits = 0;
    size_t groupLength = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            normal.push_back(c);
            ++integerDigits;
            ++groupLength;
        } else if (group && c == *group) {
            // Judges the group that this separator closes. An empty group fails, as does a first
            // group of more than three digits ("1234,567") or a later one that is not exactly
            // three.
            if (groupLength == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    // The last group has no separator after it, so it is checked here; "1.23" in pt-BR fails
    // because only two digits follow the group separator.
    if (grouped && groupLength != 3) return std::nullopt;
    size_t fractionDigits = 0;
    if (i < text.size() && text[i] == decimal) {
        ++i;
        normal.push_back('.');
        for (; i < text.size() && IsDigit(text[i]); ++i, ++fractionDigits)
            normal.push_back(text[i]);
        // A number may end in its separator: "5." reads as 5, with the point taken back out.
        if (fractionDigits == 0) normal.pop_back();
    }
    // One side of the separator may be empty, so ".5" passes, but a lone sign or separator does
    // not.
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        normal.push_back('e');
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') normal.push_back('-');
            ++i;
        }
        size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits)
            normal.push_back(text[i]);
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // Values a double cannot hold, such as 1e999, come back from from_chars as an error and give
    // nothing.
    if (error != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

Locale Locale::Invariant() { return Locale{}; }

std::optional<Locale> Locale::Find(std::string_view name) {
    std::string key;
    // "en_US" becomes "en-us". The cast matters because tolower is undefined for negative char
    // values.
    for (char c : name)
        key.push_back(c == '_' ? '-'
                               : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (key == "pt-br") return Locale{"pt-BR", ',', '.', DateOrder::DAY_MONTH_YEAR, false};
    if (key == "en-us") return Locale{"en-US", '.', ',', DateOrder::MONTH_DAY_YEAR, true};
    // An empty name counts as known, so Find returns the invariant locale for it and not nothing.
    if (key.empty() || key == "invariant") return Invariant();
    return std::nullopt;
}

Locale Locale::Named(std::string_view name) { return Find(name).value_or(Invariant()); }

std::string FormatNumber(double value, int decimals, const Locale& locale, bool groupThousands) {
    return FormatFixed(value, 15, decimals, locale, groupThousands);
}

std::string FormatNumber(float value, int decimals, const Locale& locale, bool groupThousands) {
    return FormatFixed(value, 7, decimals, locale, groupThousands);
}

std::string FormatGeneral(double value, const Locale& locale) {
    return FormatShortest(value, locale);
}

std::string FormatGeneral(float value, const Locale& locale) {
    // The value stays a float on the way to to_chars, so 0.1f gives 0.1; widened to double it
    // would show the digits 0.10000000149011612.
    return FormatShortest(value, locale);
}

std::optional<double> ParseNumber(std::string_view text, const Locale& locale) {
    return Parse(text, locale.DecimalSeparator, locale.GroupSeparator);
}

std::optional<double> ParseInvariant(std::string_view text) {
    return Parse(text, '.', std::nullopt);
}

std::string FormatDate(const LocalDateTime& date, const Locale& locale) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", date.Year);
    std::string day = TwoDigits(date.Day);
    std::string month = TwoDigits(date.Month);
    return locale.Dates == DateOrder::DAY_MONTH_YEAR ? day + "/" + month + "/" + year
                                                     : month + "/" + day + "/" + year;
}

std::string FormatDateTime(const LocalDateTime& date, const Locale& locale) {
    std::string minutesSeconds = ":" + TwoDigits(date.Minute) + ":" + TwoDigits(date.Second);
    if (!locale.TwelveHourClock)
        return FormatDate(date, locale) + " " + TwoDigits(date.Hour) + minutesSeconds;
    // Hours 0 and 12 both show as 12, told apart by AM and PM, and 13 shows as 1 PM. The hour is
    // not padded here, unlike in the 24-hour form.
    int hour = date.Hour % 12 == 0 ? 12 : date.Hour % 12;
    return FormatDate(date, locale) + " " + std::to_string(hour) + minutesSeconds +
           (date.Hour < 12 ? " AM" : " PM");
}

}  // namespace engine
