// What every program of the game does the same way with its command line. --help prints the
// usage on standard output and ends with 0; --version prints the program's name and the
// game's version; a mistake prints one line saying what is wrong and the hint to --help on
// standard error and ends with BAD_ARGUMENTS. Options take their value as the next argument or
// after '=' ("--seconds 5", "--seconds=5"). Each program then reads the values it was given.
#pragma once

#include <charconv>
#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace shell {

// The version every program of this build reports.
inline constexpr std::string_view RAVOK_VERSION = "0.1.0";
// The exit status of a command line that cannot be used.
inline constexpr int BAD_ARGUMENTS = 2;

// The options one program knows.
struct OptionNames {
    std::vector<std::string_view> WithValue;  // options followed by a value
    std::vector<std::string_view> Flags;      // options without a value
    bool PlainArguments = false;              // arguments without a leading '-' (files, folders)
};

// One argument of the command line, in the order given.
struct Argument {
    std::string Name;   // the option ("--seconds"); empty for a plain argument
    std::string Value;  // the option's value, the plain argument itself, or empty for a flag
};

// When --help (or -h) or --version is among args, writes the usage or "PROGRAM VERSION" to out
// and gives the status to end with (0). Nothing when neither is asked. Either answers wherever
// it stands on the line, before any other argument is looked at.
std::optional<int> AnswerHelpOrVersion(std::string_view program, std::string_view usage,
                                       const std::vector<std::string>& args, std::ostream& out);

// Writes "PROGRAM: ERROR" and the hint to --help, one line each, to err; gives BAD_ARGUMENTS.
int RefuseArguments(std::string_view program, std::string_view error, std::ostream& err);

// Splits args (without the program name) into options and plain arguments. An unknown option,
// an option without a value (or with an empty one), a value given to a flag and a plain
// argument where the program takes none set error and give nothing.
std::optional<std::vector<Argument>> ReadArguments(const std::vector<std::string>& args,
                                                   const OptionNames& names, std::string& error);

// The whole text as a number (finite, for a floating-point type), or nothing.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    T value{};
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A place on the ground given as "LAT,LON" in degrees.
struct Coordinates {
    double Latitude = 0;
    double Longitude = 0;
};
// "LAT,LON" with latitude -90 to 90 and longitude -180 to 180, or nothing.
std::optional<Coordinates> ReadCoordinates(std::string_view text);
// The refusal of a value that ReadCoordinates does not take, for the option named.
std::string CoordinatesError(std::string_view option, std::string_view value);

}  // namespace shell
