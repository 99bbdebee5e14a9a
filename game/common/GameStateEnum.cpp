/*
 * Converts states to and from their names through one table indexed by the state's number.
 */
#include "game/common/GameStateEnum.h"

#include <array>

namespace game {
namespace {
// The order must follow the enum, since position is the number: index 5 gives "TAKE_A_ROUTE".
constexpr std::array<const char*, 14> NAMES = {
    "LIMBO",        "INTRODUCTION", "MENU",    "INVENTORY",     "PASSWORD",
    "TAKE_A_ROUTE", "HUNT",         "CAPTURE", "REGISTER",      "BANNER",
    "TAKE_PHOTO",   "CHARACTER",    "CAVE",    "SAFETY_WARNING"};
}

std::string ToString(GameStateEnum state) {
    auto index = static_cast<int32_t>(state);
    if (index >= 0 && index < static_cast<int32_t>(NAMES.size())) return NAMES[index];
    return std::to_string(index);
}

// The match is exact, including case. LIMBO is also a real name, so only found tells it from a
// failed search.
GameStateEnum StateFromName(const std::string& name, bool* found) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (name == NAMES[i]) {
            if (found) *found = true;
            return static_cast<GameStateEnum>(i);
        }
    if (found) *found = false;
    return GameStateEnum::LIMBO;
}

}  // namespace game
