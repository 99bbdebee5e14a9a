// The registration screen, and the settings keys of the player's registration.
#pragma once

#include "game/app/states/ScreenState.h"

namespace game {

class RegisterState : public ScreenState {
public:
    // "" not registered; "Wait" registered on this device, not yet sent; "Ok" stored by the server.
    static constexpr const char* ALREADY_MADE_REGISTER = "AlreadyMadeRegister";
    static constexpr const char* USER_NAME = "UserName";
    static constexpr const char* USER_EMAIL = "UserEmail";
    static constexpr const char* USER_PHONE = "UserPhone";
    static constexpr const char* SHOPPING_CENTER = "ShoppingCenter";

    RegisterState() : ScreenState(GameStateEnum::REGISTER) {}
};

}  // namespace game
