// Checks an event code against the server's list for a destination, remembers the accepted
// code for the run and on the device, and marks it used on the server. One live instance,
// placed in the main scene.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "game/common/IController.h"
#include "game/common/StoredKeys.h"
#include "game/server/ServerRecords.h"

namespace game {

class PasswordsController : public IController<PasswordsController> {
public:
    using Password = game::Password;
    using PasswordsCollection = game::PasswordsCollection;

    // Outcome of the last verification.
    enum class PasswordState { SUCCESS = 0, FAIL = 1, IN_USE = 2, RENEW = 3, NONE = 4 };

    // Settings key (text) of the code this device last had accepted, as the server spells it.
    static constexpr const char* PASSWORD_SAVE = StoredKeys::PASSWORD_SAVE.Name.data();

    // The code record accepted last; absent until one is.
    std::optional<Password> CurrentPassword;
    // Changes only when a verification ends.
    PasswordState State = PasswordState::NONE;
    // True when the last verification could not download the codes (no connection, a server
    // error): its FAIL says nothing about the code typed.
    bool CodesUnreachable = false;

    // Downloads the codes and checks the typed code for the destination; sets State (and, on a
    // success, CurrentPassword and the device's remembered code) when it ends, and marks every
    // accepted record used on the server. Abandoned silently when this controller goes first.
    engine::Task VerifyPassword(std::string password, std::string shoppingID);

private:
    PasswordsCollection passwords;
};

// The member name ("SUCCESS", "IN_USE", ...).
const char* ToString(PasswordsController::PasswordState state);

}  // namespace game
