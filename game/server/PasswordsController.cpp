/*
 * Checks a typed event code against the server's records for one shopping and leaves the outcome
 * in State, which the caller reads after awaiting the task. Each check requests the codes again
 * through Authorization, waits on its shared request status, then compares a copy of the records.
 * An accepted record becomes CurrentPassword, and its code is kept in PASSWORD_SAVE, which later
 * checks consult.
 */
#include "game/server/PasswordsController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/common/StoredKeys.h"
#include "game/server/Authorization.h"
#include "game/server/TextCase.h"

namespace game {
namespace {

const char* StatusName(RequestStatus status) {
    switch (status) {
        case RequestStatus::DOING:
            return "DOING";
        case RequestStatus::SUCCESS:
            return "SUCCESS";
        case RequestStatus::ERROR:
            return "ERROR";
    }
    return "?";
}

bool IsUsed(const Password& record) {
    return ToLowerText(record.PasswordRavokUsedPassword) == "on";
}

// Waits while the shared status says a request is running, or until the client or the
// verifying controller is gone.
engine::WaitUntil RequestFinished(engine::Ref<Authorization> auth,
                                  engine::Ref<PasswordsController> verifier) {
    return engine::WaitUntil([auth, verifier] {
        return !auth || !verifier || auth->PasswordRequestStatus != RequestStatus::DOING;
    });
}

}  // namespace

const char* ToString(PasswordsController::PasswordState state) {
    using S = PasswordsController::PasswordState;
    switch (state) {
        case S::SUCCESS:
            return "SUCCESS";
        case S::FAIL:
            return "FAIL";
        case S::IN_USE:
            return "IN_USE";
        case S::RENEW:
            return "RENEW";
        case S::NONE:
            return "NONE";
    }
    return "?";
}

engine::Task PasswordsController::VerifyPassword(std::string password, std::string shoppingID) {
    // The caller (the code screen, the game controller) owns this task and may outlive us.
    engine::Ref<PasswordsController> self(this);
    engine::Ref<Authorization> auth = Authorization::Instance;
    PasswordState result = PasswordState::NONE;
    if (!auth) {
        engine::Debug::LogError(
            "[Password] No Authorization in the scene; the event codes cannot be downloaded.");
        State = PasswordState::FAIL;
        co_return;
    }

    // The request must start before the wait: it sets the status to DOING, while a SUCCESS left by
    // an earlier check would end the wait at once with old records.
    StartTask(auth->RequestPasswords());
    co_await RequestFinished(auth, self);
    if (!self) co_return;
    // A client destroyed during the wait counts as ERROR, so the code past the next return can use
    // auth without a null test.
    RequestStatus status = auth ? auth->PasswordRequestStatus : RequestStatus::ERROR;
    engine::Debug::Log(std::string("Authorization.Instance.PasswordRequestStatus = ") +
                       StatusName(status));

    CodesUnreachable = status != RequestStatus::SUCCESS;
    if (CodesUnreachable) {
        State = PasswordState::FAIL;
        co_return;
    }

    passwords = auth->PasswordRecords;
    // Every record is visited: when several qualify, the last one decides, and each accepted
    // one is marked used.
    for (const Password& record : passwords.Info) {
        if (!EqualsIgnoreCase(record.PasswordRavokPassword, password) ||
            record.PasswordRavokPasswordsShopping != shoppingID)
            continue;
        // A code marked used still passes on the device that stored it: with "on" in the record
        // and the same code in PASSWORD_SAVE the result is SUCCESS, with another code there it is
        // IN_USE.
        bool usedHereBefore = StoredKeys::PASSWORD_SAVE.Read() == record.PasswordRavokPassword;
        if (!IsUsed(record) || usedHereBefore) {
            engine::Debug::Log("Password Success");
            CurrentPassword = record;
            result = PasswordState::SUCCESS;
            StartTask(auth->UpdatePasswordInformation(record.Id));
            StoredKeys::PASSWORD_SAVE.Write(record.PasswordRavokPassword);
        } else {
            result = PasswordState::IN_USE;
        }
    }

    // Reached with NONE only when no record matched both code and shopping. RENEW then depends on
    // CurrentPassword still being the stored code, not on what was typed.
    if (result == PasswordState::NONE)
        result = CurrentPassword &&
                         StoredKeys::PASSWORD_SAVE.Read() == CurrentPassword->PasswordRavokPassword
                     ? PasswordState::RENEW
                     : PasswordState::FAIL;
    State = result;
}

}  // namespace game
