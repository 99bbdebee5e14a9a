// The test the registration form makes of an e-mail address: the text must consist of matches
// of the address pattern only. \w is any Unicode word character (accented letters included).
#pragma once

#include <string_view>

namespace game {

class EmailPattern {
public:
    static constexpr const char* PATTERN = R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";

    // True when the pattern matches somewhere in the text and removing every match leaves
    // nothing. Text that is not valid UTF-8 is no address.
    static bool IsEmail(std::string_view text);
};

}  // namespace game
