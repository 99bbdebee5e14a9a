// The registration screen, and the settings keys of the player's registration.
#pragma once

#include "game/app/states/ScreenState.h"
#include "game/common/StoredKeys.h"

namespace game {

class RegisterState : public ScreenState {
public:
    // "" not registered; "Wait" registered on this device, not yet sent; "Ok" stored by the server.
    static constexpr const char* ALREADY_MADE_REGISTER =
        StoredKeys::ALREADY_MADE_REGISTER.Name.data();
    static constexpr const char* USER_NAME = StoredKeys::USER_NAME.Name.data();
    static constexpr const char* USER_EMAIL = StoredKeys::USER_EMAIL.Name.data();
    static constexpr const char* USER_PHONE = StoredKeys::USER_PHONE.Name.data();
    static constexpr const char* SHOPPING_CENTER = StoredKeys::SHOPPING_CENTER.Name.data();

    RegisterState() : ScreenState(GameStateEnum::REGISTER) {}
};

}  // namespace game
