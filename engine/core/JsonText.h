// Reading JSON text from files and servers. A number too large for a double (1e400) is not a
// syntax error to the parser but an exception of its own; this turns both into a refusal that
// names the place: the byte of a syntax error, the field of a number out of range.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonTextError {
    // Path of the field whose number is out of range ("screen[1]", "info[0].latitude"); empty
    // for a syntax error or a number at the top.
    std::string Field;
    // What is wrong: "number out of range" or "not valid JSON (byte N)".
    std::string Message;
    // Byte of a syntax error, as the parser counts it.
    std::size_t Byte = 0;
    bool OutOfRange = false;
};

// The parsed text, or nothing and why in error. Never throws.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error);

}  // namespace engine
