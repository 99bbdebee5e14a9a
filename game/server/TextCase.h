// Letter case of the texts the server and the player exchange (event codes, device
// identifiers): ASCII and the accented Latin letters of Portuguese, in UTF-8. Other characters
// are kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string ToLowerText(std::string_view text);
std::string ToUpperText(std::string_view text);
// True when both texts are the same once lower-cased.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace game
