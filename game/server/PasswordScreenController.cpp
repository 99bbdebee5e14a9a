#include "game/server/PasswordScreenController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/common/GameFlow.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/geo/DestinationController.h"
#include "game/server/PasswordsController.h"
#include "game/server/WhiteSpace.h"

namespace game {
namespace {

constexpr float ERROR_SECONDS = 5;

void ShowError(const MessageText& text) {
    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageError(text.Title, text.Body, ERROR_SECONDS, 0);
}

}  // namespace

void PasswordScreenController::SendPasswordClick() { StartTask(CheckPassword()); }

engine::Task PasswordScreenController::CheckPassword() {
    engine::Ref<PasswordScreenController> self(this);
    PasswordsController* passwords = PasswordsController::Instance.Get();
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!passwords || !PasswordTextbox) {
        engine::Debug::LogError(
            "[Password] The code screen needs a PasswordsController in the scene and its "
            "PasswordTextbox set.");
        co_return;
    }
    // The player may have walked away from the destination while on this screen.
    if (!destinations || !destinations->NearDestiny) {
        engine::Debug::LogError("[Password] No destination is near; the code is not checked.");
        co_return;
    }
    // Phone keyboards add a blank after a suggestion; no code of the server has one around it.
    co_await passwords->VerifyPassword(std::string(TrimWhiteSpace(PasswordTextbox->GetText())),
                                       destinations->NearDestiny->ID);
    if (!self || !PasswordsController::Instance) co_return;

    using State = PasswordsController::PasswordState;
    switch (PasswordsController::Instance->State) {
        case State::SUCCESS:
            if (PasswordTextbox) PasswordTextbox->SetText("");
            if (Hunt)
                Hunt();
            else
                engine::Debug::LogError(
                    "[Password] The code was accepted but no hunt routine is set on the screen.");
            break;
        case State::IN_USE:
            ShowError(PlayerTexts::CODE_IN_USE);
            break;
        case State::FAIL:
            // Without the list of codes nothing can be said of the code typed; the player
            // needs the connection, not another try at typing.
            if (PasswordsController::Instance->CodesUnreachable) {
                ShowError(PlayerTexts::NO_INTERNET);
                break;
            }
            ShowError(PlayerTexts::CODE_INCORRECT);
            break;
        case State::RENEW:
            ShowError(PlayerTexts::CODE_RENEWAL);
            break;
        case State::NONE:
            break;
    }
}

void PasswordScreenController::BackClick() {
    if (PasswordTextbox) PasswordTextbox->SetText("");
    GameFlow::Request(GameStateEnum::MENU);
}

}  // namespace game
