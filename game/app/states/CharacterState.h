// The hero choice screen, and the settings key of the chosen hero.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class CharacterState : public ScreenState {
public:
    // ID of the hero the player plays with.
    static constexpr const char* CHOOSEN_CHARACTER = "ChoosenCharacter";

    CharacterState() : ScreenState(GameStateEnum::CHARACTER) {}
    engine::Task Enter(GameStateEnum oldState) override;
};

}  // namespace game
