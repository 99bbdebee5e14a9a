// The hero choice screen, and the settings key of the chosen hero.
#pragma once

#include "game/app/states/ScreenState.h"
#include "game/common/StoredKeys.h"

namespace game {

class Character;

class CharacterState : public ScreenState {
public:
    // ID of the hero the player plays with.
    static constexpr const char* CHOOSEN_CHARACTER = StoredKeys::CHOOSEN_CHARACTER.Name.data();
    // Lower-cased name of the hero stored when the hero choice opens.
    static constexpr const char* DEFAULT_HERO_NAME = "ravok";

    // The first hero on an active object whose lower-cased name is DEFAULT_HERO_NAME, or nullptr.
    static Character* DefaultHero();

    CharacterState() : ScreenState(GameStateEnum::CHARACTER) {}
    engine::Task Enter(GameStateEnum oldState) override;
};

}  // namespace game
