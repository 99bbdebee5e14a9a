// The registration screen's logic: the form (name, e-mail, phone, shopping centre) or a
// Facebook login, stored on the device and sent to the event server once a destination is near;
// then on to the hero choice or the menu.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/platform/FacebookLogin.h"
#include "engine/ui/InputField.h"

namespace game {

class RegisterScreenController : public engine::Behaviour {
public:
    // Editor-set values: the screen's fields and its continue button (hidden on the first frame).
    engine::Ref<engine::InputField> NameInputField;
    engine::Ref<engine::InputField> EmailInputField;
    engine::Ref<engine::InputField> ShoppingInputField;
    engine::Ref<engine::InputField> PhoneInputField;
    engine::Ref<engine::GameObject> ContinueButton;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"NameInputField", NameInputField},
                {"EmailInputField", EmailInputField},
                {"ShoppingInputField", ShoppingInputField},
                {"PhoneInputField", PhoneInputField},
                {"ContinueButton", ContinueButton}};
    }

    // Initialises Facebook login, or reports the app's activation when it already is.
    void Awake() override;
    void Start() override;

    // The form's register button: checks name and e-mail in that order, then registers.
    void RegisterClick();
    // The Facebook button: asks for a login with the profile and e-mail permissions.
    void LoginWithFacebookClick();
    // The continue button: the hero choice while registering without a hero, else the menu.
    void ContinueClick();

    // True when the text consists of e-mail addresses only (see EmailPattern).
    static bool IsEmail(std::string_view email);
    // Stores the registration, confirms it, starts the deferred sending (owned by this screen)
    // and moves on to the hero choice or the menu.
    engine::Task Register(std::string name, std::string email, std::string phone,
                          std::string shopping);

    // Facebook login's callbacks.
    void InitCallback();
    // Pauses the game while Facebook's own screens cover it.
    void OnHideGame(bool isGameShown);
    void AuthCallback(const engine::FacebookLoginResult& result);
    // Asks Facebook for the player's first and last name and e-mail.
    void FetchFBProfile();
    // Registers with the profile's name and e-mail; without an e-mail, fills in the name and
    // asks the player to complete the form.
    void FetchProfileCallback(const engine::FacebookGraphResult& result);

private:
    void ShowError(const std::string& message, float seconds);
};

}  // namespace game
