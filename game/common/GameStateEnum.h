// The game's states by number; the numbers are what every request for a state carries.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class GameStateEnum : int32_t {
    LIMBO = 0,
    INTRODUCTION = 1,
    MENU = 2,
    INVENTORY = 3,
    PASSWORD = 4,
    TAKE_A_ROUTE = 5,
    HUNT = 6,
    CAPTURE = 7,
    REGISTER = 8,
    BANNER = 9,
    TAKE_PHOTO = 10,
    CHARACTER = 11,
    CAVE = 12,
    SAFETY_WARNING = 13,
};

// The member name as written above ("MENU", "TAKE_A_ROUTE"); the number for any other value.
std::string ToString(GameStateEnum state);
// The state of a member name, or LIMBO with found false.
GameStateEnum StateFromName(const std::string& name, bool* found = nullptr);

}  // namespace game
