// The game's characters as the content holds them: one row per hero or villain, in the order
// the hero choice and the inventory show them.
#pragma once

#include <span>

#include "engine/core/GameObject.h"
#include "game/common/Character.h"

namespace game {

struct RosterEntry {
    const char* ID;
    const char* Name;
    Character::CharacterType Type;
    Character::Genre HeroGenre;
};

// Every character, heroes first; the first hero is the default one.
std::span<const RosterEntry> Roster();

// The resources path of a character's round portrait in the 1x set.
std::string PortraitPath(const RosterEntry& entry);

// Builds, below the game controller's object, the characters, their hunt map icons (hidden, in
// the hunt's icon registry), the villains' cages and the heroes' arms for the arena, with their
// controllers.
void BuildRoster(engine::GameObject& controllerRoot);

}  // namespace game
