/*
 * Fills an already built screen with a registration form. The controller goes on the screen's root
 * first, because the buttons made later bind their clicks to its methods. The input fields and
 * buttons go in the panel, and the controller is given the addresses of the four fields and of the
 * continue button, so it reaches them without looking them up by name.
 */
#include "content/RegisterScreen.h"

#include <string>

#include "content/UiBuild.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerTexts.h"
#include "game/server/HideFacebookLoginOption.h"
#include "game/server/RegisterScreenController.h"

namespace game {

namespace {

// Both widths centre on the same line: 100 + 880 + 100 and 190 + 700 + 190 each make 1080.
constexpr float FIELD_X = 100;
constexpr float FIELD_WIDTH = 880;
constexpr float FIELD_HEIGHT = 140;
constexpr float BUTTON_X = 190;
constexpr float BUTTON_WIDTH = 700;
constexpr float BUTTON_HEIGHT = 150;

// Gives each field the same look, so that callers vary just the name, placeholder, height on the
// panel and content type. The returned reference is to the component on the new child, which the
// caller stores by address.
engine::InputField& AddField(engine::GameObject& panel, const std::string& name,
                             const std::string& placeholder, float y,
                             engine::InputField::ContentType type) {
    engine::GameObject& object = Place(panel.AddChild(name), FIELD_X, y, FIELD_WIDTH, FIELD_HEIGHT);
    // A dark field with its frame at the edge: white text (and its half-transparent
    // placeholder) reads on it and starts inside the frame.
    AddImage(object, "UI/input_field");
    auto& field = object.AddComponent<engine::InputField>();
    field.SetPlaceholder(placeholder);
    field.SetFontSize(48);
    field.SetTextColor(LABEL_WHITE);
    field.SetFocusColor(GOLD);
    field.SetContentType(type);
    return field;
}

}  // namespace

engine::Animator& BuildRegisterScreen(const Screen& screen) {
    auto& form = screen.Root.AddComponent<RegisterScreenController>();
    engine::GameObject& panel = screen.Panel;

    AddScreenTitle(panel, PlayerTexts::REGISTER_TITLE, 84, 1660, 160);
    Place(AddText(panel, "HintText", PlayerTexts::REGISTER_HINT, 40).Owner(), 60, 1520, 960, 120);

    // The fields lie below the pop-ups' place (over the title and the hint), so a refusal
    // never covers the field it names.
    using Type = engine::InputField::ContentType;
    // Rows step down by 160 for a height of 140, which leaves a gap of 20 (1180, 1020, 860, 700);
    // a new field has to shift those below it.
    form.NameInputField =
        &AddField(panel, "NameInputField", PlayerTexts::REGISTER_NAME, 1180, Type::STANDARD);
    form.EmailInputField =
        &AddField(panel, "EmailInputField", PlayerTexts::REGISTER_EMAIL, 1020, Type::EMAIL);
    form.PhoneInputField =
        &AddField(panel, "PhoneInputField", PlayerTexts::REGISTER_PHONE, 860, Type::PHONE);
    form.ShoppingInputField =
        &AddField(panel, "ShoppingInputField", PlayerTexts::REGISTER_SHOPPING, 700, Type::STANDARD);

    // The buttons step by 170 for a height of 150, again 20 apart.
    Place(AddButton(panel, "RegisterButton", PlayerTexts::REGISTER_SEND,
                    Call(form, &RegisterScreenController::RegisterClick))
              .Owner(),
          BUTTON_X, 500, BUTTON_WIDTH, BUTTON_HEIGHT);
    engine::GameObject& facebook =
        Place(AddButton(panel, "FacebookButton", PlayerTexts::REGISTER_FACEBOOK,
                        Call(form, &RegisterScreenController::LoginWithFacebookClick))
                  .Owner(),
              BUTTON_X, 330, BUTTON_WIDTH, BUTTON_HEIGHT);
    // This goes on the button's own object; the form holds no pointer to this button.
    facebook.AddComponent<HideFacebookLoginOption>();
    engine::GameObject& continueButton =
        Place(AddButton(panel, "ContinueButton", PlayerTexts::REGISTER_CONTINUE,
                        Call(form, &RegisterScreenController::ContinueClick))
                  .Owner(),
              BUTTON_X, 160, BUTTON_WIDTH, BUTTON_HEIGHT);
    // The form gets the whole object here, not a component as with the fields.
    form.ContinueButton = &continueButton;
    return screen.Animator;
}

}  // namespace game
