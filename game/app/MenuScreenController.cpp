/*
 * Refreshes the hero's portrait on entry, asks whether this device is on the allow-list, and turns
 * the menu's buttons into state requests. Hunt and Cave share one chain of checks, which either
 * deals with the tap itself or lets the distance decide between the mode and the route screen. The
 * allow-list answer arrives later through an event and is kept in allowedDevice, which Cave reads.
 * Update moves on to the banner after a time in the menu.
 */
#include "game/app/MenuScreenController.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/LocationService.h"
#include "engine/ui/Text.h"
#include "game/app/BannerManager.h"
#include "game/app/GameController.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/common/StoredKeys.h"
#include "game/device/ChangeQuality.h"
#include "game/geo/DestinationController.h"
#include "game/server/AllowedDevicesController.h"
#include "game/server/PasswordsController.h"

namespace game {

namespace {

constexpr float MESSAGE_SECONDS = 5;

// Without a message manager the error is dropped silently; callers still treat the tap as dealt
// with.
void ShowError(const MessageText& text) {
    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageError(text.Title, text.Body, MESSAGE_SECONDS);
}

void Request(GameStateEnum state) { GameController::Instance->ChangeState(state); }

void LogAllowedHunting(const DestinationController* destinations) {
    bool allowed = destinations && destinations->AllowedHunting;
    engine::Debug::Log(std::string("DestinationController.Instance.AllowedHunting = ") +
                       (allowed ? "True" : "False"));
}

}  // namespace

// The portrait comes first because a missing allow-list controller ends the method. In that case
// allowedDevice keeps its earlier value.
void MenuScreenController::Enter() {
    std::string chosen = StoredKeys::CHOOSEN_CHARACTER.Read();
    if (!chosen.empty()) {
        Character* hero = GameController::Instance->GetCharacter(chosen);
        if (!hero)
            engine::Debug::LogError("[Menu] The stored hero '" + chosen +
                                    "' is none of the game's characters; the picture stays.");
        else if (ChosenCharacter) {
            ChosenCharacter->SetSprite(ChangeQuality::GetSprite(hero->SpriteRounded));
            // The menu may still be hidden while it is entered.
            if (auto* name = ChosenCharacter->GetComponentInChildren<engine::Text>(true))
                name->SetText(hero->Name);
        }
    }

    AllowedDevicesController* allowList = AllowedDevicesController::Instance.Get();
    if (!allowList) {
        engine::Debug::LogError("[Menu] The main scene has no allow-list controller.");
        return;
    }
    // Each answer is taken by the callback subscribed for it, which then removes itself.
    auto id = std::make_shared<int>(0);
    *id = allowList->OnAllowedDevicesFound.Subscribe(
        [self = engine::Ref<MenuScreenController>(this),
         list = engine::Ref<AllowedDevicesController>(allowList), id](bool allowed) {
            // The subscription number exists only after Subscribe returns, when this callback has
            // already been built. Sharing it through a pointer lets the callback read the number
            // later and remove itself.
            if (list) list->OnAllowedDevicesFound.Unsubscribe(*id);
            // The answer may come after the menu has gone, so the reference is tested first.
            if (self) self->Instance_OnAllowedDevicesFound(allowed);
        });
    // Started after subscribing, so that even an immediate answer finds its callback.
    StartTask(allowList->VerifyIsDeviceAllowed());
}

void MenuScreenController::Instance_OnAllowedDevicesFound(bool allowed) {
    engine::Debug::Log("Instance_OnAllowedDevicesFound");
    allowedDevice = allowed;
}

// Needs the menu to be settled and the banner attempt finished before it looks at the time. If the
// menu was entered at 100 seconds and TimeOfShowBanner gave 30, the banner would be requested once
// game time passes 130.
void MenuScreenController::Update() {
    BannerManager* banner = BannerManager::Instance.Get();
    if (!GameFlow::IsSettledIn(GameStateEnum::MENU) || !banner || !banner->IsBannerLoaded) return;
    GameController* controller = GameController::Instance.Get();
    if (engine::Time::GameTime() - controller->LastTimeEnteredMenu > TimeOfShowBanner()) {
        fistTimeBanner = true;
        controller->ChangeState(GameStateEnum::BANNER);
    }
}

// Returns true when the tap has been dealt with by a message or the code screen, so the caller
// must then request nothing more. The order decides which problem the player hears about first:
// hunting not allowed, then location switched off, then no destination, then a missing code. A
// false result also guarantees a destination controller with a near destination.
bool MenuScreenController::StoppedBeforeTheDistance() {
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!destinations || !destinations->AllowedHunting) {
        ShowError(PlayerTexts::NO_INTERNET);
        return true;
    }
    if (!engine::Location().IsEnabledByUser()) {
        ShowError(PlayerTexts::GPS_PROBLEM);
        return true;
    }
    // The near destination was chosen at the first fix; the player may have walked to another
    // since, whose code (or lack of one) is what counts now. Before any fix none is chosen.
    if (destinations->NearDestiny) destinations->ChooseNearDestination();
    // Tested after the new choice, so it covers both having no destination from the start and
    // losing it just now.
    if (!destinations->NearDestiny) {
        engine::Debug::Log(PlayerTexts::NO_EVENT.Body);
        ShowError(PlayerTexts::NO_EVENT);
        return true;
    }
    PasswordsController* passwords = PasswordsController::Instance.Get();
    // A destination without a code passes here. For one with a code, a missing password controller
    // counts as not accepted.
    if (destinations->NearDestiny->UsePassword &&
        (!passwords || passwords->State != PasswordsController::PasswordState::SUCCESS)) {
        Request(GameStateEnum::PASSWORD);
        return true;
    }
    return false;
}

void MenuScreenController::Hunt() {
    LogAllowedHunting(DestinationController::Instance.Get());
    if (StoppedBeforeTheDistance()) return;
    // The controller is used without a null test because StoppedBeforeTheDistance has just
    // returned false.
    Request(DestinationController::Instance->VerifyIfHasANearDistance()
                ? GameStateEnum::HUNT
                : GameStateEnum::TAKE_A_ROUTE);
}

// Differs from Hunt in its first step: a device on the allow-list goes straight in, without the
// location, code or distance checks.
void MenuScreenController::Cave() {
    LogAllowedHunting(DestinationController::Instance.Get());
    // Still holds its earlier value while the answer to the latest request is outstanding, so a
    // tap made before then follows that value.
    if (allowedDevice) {
        Request(GameStateEnum::CAVE);
        return;
    }
    if (StoppedBeforeTheDistance()) return;
    Request(DestinationController::Instance->VerifyIfHasANearDistance()
                ? GameStateEnum::CAVE
                : GameStateEnum::TAKE_A_ROUTE);
}

void MenuScreenController::HuntClick() { Hunt(); }

void MenuScreenController::CaveClick() { Cave(); }

void MenuScreenController::TakePictureClick() { Request(GameStateEnum::TAKE_PHOTO); }

void MenuScreenController::InventoryClick() { Request(GameStateEnum::INVENTORY); }

void MenuScreenController::ExchangeHeroClick() { Request(GameStateEnum::CHARACTER); }

}  // namespace game
