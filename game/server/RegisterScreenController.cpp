/*
 * Takes a player's name and e-mail either from the typed form or from a Facebook profile and
 * brings both ways together in Register, which stores them, confirms and moves the game on. The
 * Facebook way is a chain of callbacks: login, AuthCallback, FetchFBProfile, FetchProfileCallback.
 * Each callback holds a Ref to the screen and tests it first, since an answer can arrive after the
 * screen is gone. GameFlow and MessageManager are looked up at each use and may be absent.
 */
#include "game/server/RegisterScreenController.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/common/GameFlow.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/common/StoredKeys.h"
#include "game/server/EmailPattern.h"
#include "game/server/WhiteSpace.h"

namespace game {
namespace {

constexpr float FORM_ERROR_SECONDS = 4;
constexpr float FACEBOOK_ERROR_SECONDS = 2;
constexpr float SUCCESS_SECONDS = 2;

// An unset field reads as empty text, so a missing name or e-mail field ends in the same error as
// one left blank.
std::string FieldText(const engine::Ref<engine::InputField>& field) {
    return field ? field->GetText() : std::string();
}

bool HasHero() { return !StoredKeys::CHOOSEN_CHARACTER.Read().empty(); }

// First and last name joined by one space; a missing part leaves no stray space.
std::string FullName(const std::map<std::string, std::string>& profile) {
    auto part = [&](const char* key) {
        auto it = profile.find(key);
        return it == profile.end() ? std::string() : it->second;
    };
    std::string first = part("first_name");
    std::string last = part("last_name");
    // With a part empty, plain joining yields the other one: "Ann" and "" give "Ann", and two
    // empty parts give "", which FetchProfileCallback tests for.
    if (first.empty() || last.empty()) return first + last;
    return first + " " + last;
}

}  // namespace

// Init is requested only while Facebook is uninitialised; a later instance of this screen finds it
// ready and just reports the activation.
void RegisterScreenController::Awake() {
    engine::FacebookLogin& facebook = engine::Facebook();
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
        return;
    }
    engine::Ref<RegisterScreenController> self(this);
    facebook.Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideGame(isGameShown);
        });
}

void RegisterScreenController::Start() {
    if (ContinueButton) ContinueButton->SetActive(false);
}

void RegisterScreenController::InitCallback() {
    // Asked again here because the callback carries no result of its own.
    if (engine::Facebook().IsInitialized())
        engine::Facebook().ActivateApp();
    else
        engine::Debug::Log("Failed to Initialize the Facebook SDK");
}

void RegisterScreenController::OnHideGame(bool isGameShown) {
    // Coming back sets the scale to 1, whatever it was before hiding.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void RegisterScreenController::RegisterClick() {
    std::string name = FieldText(NameInputField);
    std::string email = FieldText(EmailInputField);
    // One chain, so a click shows at most one error, the first that applies. Trimming serves the
    // pattern check alone: Register still gets the e-mail as typed.
    if (name.empty())
        ShowError(PlayerTexts::REGISTER_NO_NAME, FORM_ERROR_SECONDS);
    else if (email.empty())
        ShowError(PlayerTexts::REGISTER_NO_EMAIL, FORM_ERROR_SECONDS);
    else if (IsEmail(TrimWhiteSpace(email)))
        StartTask(Register(name, email, FieldText(PhoneInputField), FieldText(ShoppingInputField)));
    else
        ShowError(PlayerTexts::REGISTER_CHECK_EMAIL, FORM_ERROR_SECONDS);
}

bool RegisterScreenController::IsEmail(std::string_view email) {
    return EmailPattern::IsEmail(email);
}

// The texts are taken by value so that the coroutine keeps its own copies after the caller's
// locals are gone.
engine::Task RegisterScreenController::Register(std::string name, std::string email,
                                                std::string phone, std::string shopping) {
    StoredKeys::USER_NAME.Write(name);
    StoredKeys::USER_EMAIL.Write(email);
    StoredKeys::USER_PHONE.Write(phone);
    StoredKeys::SHOPPING_CENTER.Write(shopping);
    // Written last, so whoever finds WAIT also finds the four details already stored.
    StoredKeys::ALREADY_MADE_REGISTER.Write(Registration::WAIT);

    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageSuccess(messages->CheckSprite, PlayerTexts::REGISTERED.Title,
                                     PlayerTexts::REGISTERED.Body, SUCCESS_SECONDS, 0);
    if (GameFlow* flow = GameFlow::Live()) {
        // The coroutine is GameFlow's, but this screen's StartTask runs it, before the state
        // change below.
        StartTask(flow->RegisterPlayer());
        flow->ChangeState(HasHero() ? GameStateEnum::MENU : GameStateEnum::CHARACTER);
    } else {
        // The details are already written at this point; only the sending and the change of screen
        // are left out.
        engine::Debug::LogError(
            "[Register] No game controller is live; the registration stays on the device.");
    }
    // A function needs a co_await or co_return to be a coroutine; all the work is done by now.
    co_await engine::NextFrame{};
}

void RegisterScreenController::LoginWithFacebookClick() {
    engine::Debug::Log("LoginWithFacebookClick");
    engine::Ref<RegisterScreenController> self(this);
    engine::Facebook().LogInWithReadPermissions({"public_profile", "email"},
                                                [self](const engine::FacebookLoginResult& result) {
                                                    if (self) self->AuthCallback(result);
                                                });
}

void RegisterScreenController::AuthCallback(const engine::FacebookLoginResult& result) {
    engine::Debug::Log("AuthCallback");
    engine::FacebookLogin& facebook = engine::Facebook();
    std::optional<engine::FacebookAccessToken> token = facebook.CurrentAccessToken();
    // An attempt the player cancelled (or that failed) does nothing, even while an earlier
    // login is still current.
    if (result.Cancelled || !result.Error.empty() || !facebook.IsLoggedIn() || !token) {
        engine::Debug::Log("User cancelled login");
        if (!result.Error.empty()) engine::Debug::Log("[Register] Facebook: " + result.Error);
        return;
    }
    engine::Debug::Log(token->UserId);
    FetchFBProfile();
    // Permissions are logged, not checked: a refused e-mail shows up later as a profile without
    // "email".
    for (const std::string& permission : token->Permissions) engine::Debug::Log(permission);
}

void RegisterScreenController::FetchFBProfile() {
    engine::Debug::Log("FetchFBProfile");
    engine::Ref<RegisterScreenController> self(this);
    // The fields requested here are the keys that FullName and FetchProfileCallback look up, so
    // change them together.
    engine::Facebook().API("/me?fields=first_name,last_name,email", engine::FacebookHttpMethod::GET,
                           [self](const engine::FacebookGraphResult& result) {
                               if (self) self->FetchProfileCallback(result);
                           },
                           {});
}

void RegisterScreenController::FetchProfileCallback(const engine::FacebookGraphResult& result) {
    engine::Debug::Log(result.RawResult);
    // Stands in for an absent dictionary, so a failed request takes the same path as a profile
    // without an e-mail.
    const std::map<std::string, std::string> none;
    const std::map<std::string, std::string>& profile =
        result.ResultDictionary ? *result.ResultDictionary : none;
    auto email = profile.find("email");
    if (email != profile.end() && !email->second.empty()) {
        // The request asks for no phone or shopping centre, so Register overwrites both stored
        // values with empty text.
        StartTask(Register(FullName(profile), email->second, "", ""));
        return;
    }
    std::string name = FullName(profile);
    // Skipped for an empty name, so that a failed request does not erase what the player has
    // typed.
    if (NameInputField && !name.empty()) NameInputField->SetText(name);
    ShowError(PlayerTexts::REGISTER_FACEBOOK_NO_EMAIL, FACEBOOK_ERROR_SECONDS);
}

void RegisterScreenController::ContinueClick() {
    GameFlow* flow = GameFlow::Live();
    if (!flow) return;
    // Both conditions must hold: from another state the player goes to the menu even without a
    // hero.
    if (flow->CurrentState() == GameStateEnum::REGISTER && !HasHero()) {
        flow->ChangeState(GameStateEnum::CHARACTER);
        return;
    }
    engine::Debug::Log("BACK TO MENU");
    flow->ChangeState(GameStateEnum::MENU);
}

// Without a live MessageManager the error is dropped silently.
void RegisterScreenController::ShowError(const std::string& message, float seconds) {
    if (MessageManager* messages = MessageManager::Instance.Get())
        messages->ShowMessageError(PlayerTexts::REGISTER_ERROR_TITLE, message, seconds, 0);
}

}  // namespace game
