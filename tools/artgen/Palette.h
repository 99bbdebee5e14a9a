// The franchise colours of the placeholder art and the look of each character of the roster.
#pragma once

#include <array>
#include <string_view>

#include "Canvas.h"

namespace artgen {

// Heroes: the warm orange family.
constexpr Color HERO_ORANGE{231, 112, 20};
constexpr Color HERO_AMBER{242, 162, 28};
constexpr Color HERO_EMBER{214, 66, 36};
constexpr Color HERO_GOLD{255, 206, 92};
// Villains: purples and greens.
constexpr Color VILLAIN_PURPLE{112, 48, 160};
constexpr Color VILLAIN_VIOLET{150, 40, 122};
constexpr Color VILLAIN_TOXIC{72, 150, 58};
constexpr Color VILLAIN_TEAL{46, 128, 118};
constexpr Color VILLAIN_PLUM{128, 28, 84};
constexpr Color VILLAIN_SLATE{96, 86, 124};
constexpr Color VILLAIN_RIM{38, 34, 50};
// The night sky of backgrounds and panels, and the neutrals.
constexpr Color NIGHT_DEEP{18, 20, 42};
constexpr Color NIGHT_DUSK{58, 30, 82};
constexpr Color WHITE{255, 255, 255};
constexpr Color INK{20, 16, 28};
constexpr Color BLACK{0, 0, 0};
// Icon badges.
constexpr Color ALERT_RED{214, 48, 49};
constexpr Color OK_GREEN{46, 160, 67};
constexpr Color SIGNAL_BLUE{40, 120, 210};
constexpr Color LOCK_SLATE{84, 96, 120};
constexpr Color AR_TEAL{20, 150, 160};
// Grass of the hunt map.
constexpr Color GRASS_DARK{38, 110, 40};
constexpr Color GRASS_LIGHT{132, 196, 72};

// How one character of the roster is drawn; Id is the character's stable ID.
struct Look {
    std::string_view Id;
    std::string_view Initials;
    Color Main;
    bool Hero;
};

// The roster, heroes first, in the order the hero choice pages through them.
constexpr std::array<Look, 9> ROSTER{{
    {"ravok", "R", HERO_ORANGE, true},
    {"kesso", "K", HERO_AMBER, true},
    {"ilvane", "I", HERO_EMBER, true},
    {"krazzo", "K", VILLAIN_PURPLE, false},
    {"ladysombra", "LS", VILLAIN_VIOLET, false},
    {"doutorferrugem", "DF", VILLAIN_TOXIC, false},
    {"madamenevoa", "MN", VILLAIN_TEAL, false},
    {"trovaorubro", "TR", VILLAIN_PLUM, false},
    {"rainhacinza", "RC", VILLAIN_SLATE, false},
}};

}  // namespace artgen
