/*
 * Turns a raw command line into checked name and value pairs, and words the refusals the programs
 * share. A program calls AnswerHelpOrVersion first, then ReadArguments, which knows option names
 * but not what their values mean. The caller converts the values with ReadNumber or
 * ReadCoordinates. Errors travel back as text, for RefuseArguments to print.
 */
#include "shell/common/ProgramOptions.h"

#include <algorithm>
#include <ostream>

namespace shell {

namespace {

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(std::string_view program, std::string_view usage,
                                       const std::vector<std::string>& args, std::ostream& out) {
    // The first match wins, and option values are scanned too: "--config --help" prints the usage.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usage;
            return 0;
        }
        if (arg == "--version") {
            out << program << ' ' << RAVOK_VERSION << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

int RefuseArguments(std::string_view program, std::string_view error, std::ostream& err) {
    err << program << ": " << error << '\n' << "Try '" << program << " --help' for the options.\n";
    return BAD_ARGUMENTS;
}

std::optional<std::vector<Argument>> ReadArguments(const std::vector<std::string>& args,
                                                   const OptionNames& names, std::string& error) {
    std::vector<Argument> read;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is looked up as an option and refused, while an empty argument counts as a
        // plain one.
        if (!arg.starts_with("-")) {
            if (!names.PlainArguments) {
                error = "unknown argument '" + arg + "'";
                return std::nullopt;
            }
            read.push_back({"", arg});
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only long options split, and at the first '=': "--config=a=b" gives the name "--config"
        // and the value "a=b".
        if (size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (Contains(names.Flags, name)) {
            if (value) {
                error = name + " takes no value";
                return std::nullopt;
            }
            read.push_back({name, ""});
            continue;
        }
        if (!Contains(names.WithValue, name)) {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken even when it starts with '-', so "--at -23.5,-46.6"
            // works. Moving i on keeps it from being read again as an option.
            value = args[++i];
        }
        // Catches both "--seconds=" and an empty next argument.
        if (value->empty()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        read.push_back({name, *value});
    }
    return read;
}

std::optional<Coordinates> ReadCoordinates(std::string_view text) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // Both parts must be numbers from end to end: "1, 2" fails on the blank, and "1,2,3" fails
    // because the longitude would be "2,3". The limits themselves, 90 and 180, are accepted.
    std::optional<double> latitude = ReadNumber<double>(text.substr(0, comma));
    std::optional<double> longitude = ReadNumber<double>(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return Coordinates{*latitude, *longitude};
}

std::string CoordinatesError(std::string_view option, std::string_view value) {
    return std::string(option) +
           " wants LAT,LON in degrees (latitude -90 to 90, longitude -180 to 180), not '" +
           std::string(value) + "'";
}

}  // namespace shell
