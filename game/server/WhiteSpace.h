// White space around what a player types: phone keyboards add a blank after a suggestion, and
// pasted text brings no-break and other Unicode spaces along.
#pragma once

#include <string_view>

namespace game {

// The UTF-8 text without the Unicode white space (the White_Space property: blanks, tabs,
// line ends, no-break and typographic spaces) at its start and end.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace game
