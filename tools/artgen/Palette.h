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
// Faces and hair.
constexpr Color SKIN_WARM{236, 188, 150};
constexpr Color SKIN_TAN{196, 138, 98};
constexpr Color SKIN_DEEP{150, 98, 68};
constexpr Color SKIN_PALLID{196, 200, 188};
constexpr Color SKIN_ASH{170, 164, 182};
constexpr Color HAIR_DARK{44, 30, 24};
constexpr Color HAIR_RED{150, 52, 28};
constexpr Color HAIR_SILVER{214, 218, 226};
// The glow of villains' eyes.
constexpr Color EYE_GLOW{255, 232, 90};

// What a character wears on its head; each villain has its own, so that they read apart.
enum class Headgear {
    SHORT_HAIR,  // heroes' cropped hair
    LONG_HAIR,   // hair down to the shoulders
    HORNS,       // a helmet with two curved horns
    HOOD,        // a pointed hood over the head
    GOGGLES,     // wild hair and round goggles on the brow
    VEIL,        // long silver hair and a veil of mist over the mouth
    LIGHTNING,   // hair standing in lightning spikes
    CROWN,       // a tall spiked crown over long hair
};

// How one character of the roster is drawn; Id is the character's stable ID.
struct Look {
    std::string_view Id;
    Color Main;  // the costume's colour (the roster's colour of the character)
    Color Trim;  // cape, boots, gloves and belt
    Color Skin;
    Color Hair;
    Headgear Head;
    bool Hero;
    bool Female;
};

// The roster, heroes first, in the order the hero choice pages through them.
constexpr std::array<Look, 9> ROSTER{{
    {"ravok", HERO_ORANGE, {150, 32, 30}, SKIN_WARM, HAIR_DARK, Headgear::SHORT_HAIR, true, false},
    {"kesso", HERO_AMBER, {40, 70, 150}, SKIN_DEEP, HAIR_DARK, Headgear::SHORT_HAIR, true, false},
    {"ilvane", HERO_EMBER, HERO_GOLD, SKIN_TAN, HAIR_RED, Headgear::LONG_HAIR, true, true},
    {"krazzo", VILLAIN_PURPLE, VILLAIN_RIM, SKIN_PALLID, HAIR_DARK, Headgear::HORNS, false, false},
    {"ladysombra", VILLAIN_VIOLET, VILLAIN_RIM, SKIN_ASH, HAIR_DARK, Headgear::HOOD, false, true},
    {"doutorferrugem",
     VILLAIN_TOXIC,
     {120, 62, 30},
     SKIN_PALLID,
     HAIR_SILVER,
     Headgear::GOGGLES,
     false,
     false},
    {"madamenevoa", VILLAIN_TEAL, VILLAIN_RIM, SKIN_ASH, HAIR_SILVER, Headgear::VEIL, false, true},
    {"trovaorubro",
     VILLAIN_PLUM,
     VILLAIN_RIM,
     SKIN_PALLID,
     {236, 60, 70},
     Headgear::LIGHTNING,
     false,
     false},
    {"rainhacinza",
     VILLAIN_SLATE,
     VILLAIN_RIM,
     SKIN_ASH,
     {70, 66, 84},
     Headgear::CROWN,
     false,
     true},
}};

}  // namespace artgen
