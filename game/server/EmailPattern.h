// The test the registration form makes of an e-mail address: the text must consist of matches
// of the address pattern only. \w is any Unicode word character (accented letters included).
#pragma once

#include <cstddef>
#include <string_view>

namespace game {

class EmailPattern {
public:
    // Longest address taken, in characters.
    static constexpr std::size_t MAX_LENGTH = 254;
    static constexpr const char* PATTERN = R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";

    // True when the text is at most MAX_LENGTH characters, the pattern matches somewhere in it
    // and removing every match leaves nothing. Text that is not valid UTF-8 is no address.
    static bool IsEmail(std::string_view text);
};

}  // namespace game
