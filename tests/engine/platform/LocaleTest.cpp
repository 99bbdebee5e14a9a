/*
 * Checks how locales are looked up and how numbers and dates are written and read in them.
 * Formatting rounds on decimal digits and then applies the locale's separators. ParseNumber reads
 * the same separators back but is strict about where groups stand, and ParseInvariant accepts no
 * groups at all. Three locale constants are shared by the tests, and the case tables refer to them
 * by pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/Locale.h"

namespace {

using engine::Locale;

// These live at namespace scope because the tables keep their addresses; a pointer to a temporary
// from Named would dangle.
const Locale PT_BR = Locale::Named("pt-BR");
const Locale EN_US = Locale::Named("en-US");
const Locale INVARIANT = Locale::Invariant();

TEST(LocaleTest, KnowsItsLocalesByNameAndFallsBackToInvariant) {
    // Lookup ignores case and takes an underscore for a hyphen, but Name comes back in its
    // standard spelling.
    EXPECT_EQ(Locale::Named("pt_br").Name, "pt-BR");
    EXPECT_EQ(Locale::Named("EN-us").Name, "en-US");
    // Find tells the caller that a locale is unknown, whereas Named hides it behind the invariant
    // separators.
    EXPECT_FALSE(Locale::Find("fr-FR").has_value());
    Locale unknown = Locale::Named("fr-FR");
    EXPECT_EQ(unknown.DecimalSeparator, '.');
    EXPECT_EQ(unknown.GroupSeparator, ',');
}

TEST(LocaleTest, FormatsFixedDecimalsRoundingHalvesAwayFromZero) {
    struct Case {
        double Value;
        int Decimals;
        const Locale* In;
        // Thousands separators are written only on request, so 1234567.891 gives "1234567,89"
        // without it and "1.234.567,89" with it.
        bool Grouped;
        const char* Expected;
    };
    // Large values are written in full, never with an exponent: 1e20 gets all its 21 digits.
    // Grouping adds nothing to 123, which has only three integer digits. NaN and infinity become
    // words, whatever number of decimals is asked for.
    const Case cases[] = {
        {12.345, 2, &PT_BR, false, "12,35"},  // 12.3449999... in binary, 12.345 to 15 digits
        {12.345, 2, &EN_US, false, "12.35"},
        {0.125, 2, &PT_BR, false, "0,13"},  // exact half: away from zero, not to even
        {-0.125, 2, &PT_BR, false, "-0,13"},
        {2.5, 0, &INVARIANT, false, "3"},
        {9.995, 2, &PT_BR, false, "10,00"},  // carry into a new integer digit
        {0.0, 2, &PT_BR, false, "0,00"},
        {-0.001, 2, &PT_BR, false, "0,00"},  // no "-0,00"
        {0.004, 1, &EN_US, false, "0.0"},
        {1234567.891, 2, &PT_BR, false, "1234567,89"},
        {1234567.891, 2, &PT_BR, true, "1.234.567,89"},
        {1234567.891, 2, &EN_US, true, "1,234,567.89"},
        {123.0, 2, &PT_BR, true, "123,00"},
        {1e20, 1, &INVARIANT, false, "100000000000000000000.0"},
        {0.000123456, 5, &INVARIANT, false, "0.00012"},
        {std::nan(""), 2, &PT_BR, false, "NaN"},
        {-std::numeric_limits<double>::infinity(), 2, &PT_BR, false, "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FormatNumber(c.Value, c.Decimals, *c.In, c.Grouped), c.Expected)
            << c.Value << " with " << c.Decimals << " decimals in " << c.In->Name;
}

// The value must reach FormatNumber as a float. Widened to double first, 1.005f would show its
// digits beyond the seventh, 1.00499999523, and round down to 1,00.
TEST(LocaleTest, FormatsAFloatOnItsSevenSignificantDigits) {
    // The route screen's kilometres are floats: 12345.6 m / 1000.
    EXPECT_EQ(engine::FormatNumber(12345.6f / 1000.0f, 2, PT_BR), "12,35");
    EXPECT_EQ(engine::FormatNumber(12345.6f / 1000.0f, 2, EN_US), "12.35");
    // 1.005f is 1.00499999523... in binary but 1.005000 to seven digits.
    EXPECT_EQ(engine::FormatNumber(1.005f, 2, PT_BR), "1,01");
    // As a double, 1.005 is also stored slightly below its written value, but at 15 digits it
    // reads 1.00500000000000 and rounds up.
    EXPECT_EQ(engine::FormatNumber(1.005, 2, PT_BR), "1,01");
}

TEST(LocaleTest, WritesTheShortestTextOfANumber) {
    EXPECT_EQ(engine::FormatGeneral(-23.5505f, PT_BR), "-23,5505");
    EXPECT_EQ(engine::FormatGeneral(-46.6333f, EN_US), "-46.6333");
    EXPECT_EQ(engine::FormatGeneral(150.0f, PT_BR), "150");
    EXPECT_EQ(engine::FormatGeneral(0.1, PT_BR), "0,1");
    // The exponent has at least two digits, hence E-05 and not E-5.
    EXPECT_EQ(engine::FormatGeneral(0.00001, INVARIANT), "1E-05");
    // This number has 16 integer digits and switches to an exponent, while the one below has 15
    // and is written plainly.
    EXPECT_EQ(engine::FormatGeneral(1.5e15, PT_BR), "1,5E+15");
    EXPECT_EQ(engine::FormatGeneral(123456789012345.0, INVARIANT), "123456789012345");
}

TEST(LocaleTest, ParsesNumbersInTheLocaleWithGroupsOnlyWhereTheyBelong) {
    struct Case {
        const char* Text;
        const Locale* In;
        // Empty means the text must be refused, not read as zero.
        std::optional<double> Expected;
    };
    // Groups are optional, but once used each one after the first needs exactly three digits and
    // the first at most three. So "1.500" is 1500 and "1234,5" is fine, while "12.34.567" and
    // "1234.567" are refused. Digits may be missing on one side of the decimal comma but not on
    // both. "1e999" is too large for a double and is refused instead of becoming infinity.
    const Case cases[] = {
        {"150,5", &PT_BR, 150.5},
        {"150.5", &PT_BR, std::nullopt},  // not 1505: a dot there is no thousands group
        {"1.500", &PT_BR, 1500.0},
        {"1.234.567,25", &PT_BR, 1234567.25},
        {"1234,5", &PT_BR, 1234.5},
        {"12.34.567", &PT_BR, std::nullopt},
        {"1234.567", &PT_BR, std::nullopt},
        {".5", &PT_BR, std::nullopt},
        {",5", &PT_BR, 0.5},
        {"5,", &PT_BR, 5.0},
        {"  -2,5e3 ", &PT_BR, -2500.0},
        {"+7", &PT_BR, 7.0},
        {"150.5", &EN_US, 150.5},
        {"1,234.5", &EN_US, 1234.5},
        {"150,5", &EN_US, std::nullopt},
        {"", &PT_BR, std::nullopt},
        {"-", &PT_BR, std::nullopt},
        {",", &PT_BR, std::nullopt},
        {"1e", &EN_US, std::nullopt},
        {"12abc", &EN_US, std::nullopt},
        {"1e999", &EN_US, std::nullopt},
        {"NaN", &EN_US, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParseNumber(c.Text, *c.In), c.Expected)
            << "'" << c.Text << "' in " << c.In->Name;
}

TEST(LocaleTest, InvariantParsingIsTheMachineFormWithoutGroups) {
    EXPECT_EQ(engine::ParseInvariant("150.5"), 150.5);
    EXPECT_EQ(engine::ParseInvariant(" 150 "), 150.0);
    EXPECT_EQ(engine::ParseInvariant("-46.6333"), -46.6333);
    // The comma is refused even where it could mark thousands, so this text is read neither as
    // 1500 nor as 1.5.
    EXPECT_EQ(engine::ParseInvariant("1,500"), std::nullopt);
    EXPECT_EQ(engine::ParseInvariant("150,5"), std::nullopt);
}

TEST(LocaleTest, FormatsDatesInTheLocaleOrder) {
    // Day 3 and month 12 are both valid as either, so swapping them gives a different but
    // plausible date, which the exact texts below catch.
    engine::LocalDateTime morning{2026, 12, 3, 9, 5, 7};
    engine::LocalDateTime midnight{2026, 1, 23, 0, 0, 0};
    EXPECT_EQ(engine::FormatDate(morning, PT_BR), "03/12/2026");
    EXPECT_EQ(engine::FormatDate(morning, EN_US), "12/03/2026");
    EXPECT_EQ(engine::FormatDateTime(morning, PT_BR), "03/12/2026 09:05:07");
    // The en-US time uses a 12-hour clock with an unpadded hour; minutes and seconds keep two
    // digits. Hour 0 becomes 12 AM and hour 13 becomes 1 PM.
    EXPECT_EQ(engine::FormatDateTime(morning, EN_US), "12/03/2026 9:05:07 AM");
    EXPECT_EQ(engine::FormatDateTime(midnight, EN_US), "01/23/2026 12:00:00 AM");
    EXPECT_EQ(engine::FormatDateTime(engine::LocalDateTime{2026, 1, 23, 13, 0, 0}, EN_US),
              "01/23/2026 1:00:00 PM");
    // The invariant form puts the month first like en-US, but keeps the 24-hour clock with a
    // padded hour.
    EXPECT_EQ(engine::FormatDateTime(midnight, INVARIANT), "01/23/2026 00:00:00");
}

}  // namespace
