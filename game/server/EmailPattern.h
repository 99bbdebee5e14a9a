// The test the registration form makes of an e-mail address: the text, in its composed form
// (NFC), must consist of matches of the address pattern only. \w in the pattern is any Unicode
// word character: a letter, a mark, a digit or connector punctuation (accented letters
// included, typed composed or as a letter and its accent).
#pragma once

#include <cstddef>
#include <string_view>

namespace game {

class EmailPattern {
public:
    // Longest address taken, in characters.
    static constexpr std::size_t MAX_LENGTH = 254;
    static constexpr const char* PATTERN = R"(\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)";
    // What \w of PATTERN stands for.
    static constexpr const char* WORD_CHARACTER = R"([\p{L}\p{M}\p{N}\p{Pc}])";

    // True when the composed text is at most MAX_LENGTH characters, the pattern matches
    // somewhere in it and removing every match leaves nothing. Text that is not valid UTF-8 is
    // no address.
    static bool IsEmail(std::string_view text);
};

}  // namespace game
