/*
 * Fills a prepared screen with a code field and two buttons and wires them to the controller on
 * its root. The controller gets the field as a pointer and the way onward as the Hunt callback, so
 * this builder is what links it to the menu.
 */
#include "content/PasswordScreen.h"

#include "content/UiBuild.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/app/MenuScreenController.h"
#include "game/common/PlayerTexts.h"
#include "game/server/PasswordScreenController.h"

namespace game {

engine::Animator& BuildPasswordScreen(const Screen& screen) {
    auto& codes = screen.Root.AddComponent<PasswordScreenController>();
    engine::GameObject& panel = screen.Panel;

    AddScreenTitle(panel, PlayerTexts::CODE_TITLE, 80, 1600, 160);
    Place(AddText(panel, "HintText", PlayerTexts::CODE_HINT, 42).Owner(), 60, 1300, 960, 220);

    engine::GameObject& field = Place(panel.AddChild("PasswordInputField"), 100, 1000, 880, 150);
    AddImage(field, "UI/input_field");
    auto& input = field.AddComponent<engine::InputField>();
    input.SetPlaceholder(PlayerTexts::CODE_FIELD);
    input.SetFontSize(56);
    input.SetTextColor(LABEL_WHITE);
    input.SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    input.SetFocusColor(GOLD);
    codes.PasswordTextbox = &input;
    // An accepted code goes on as the menu's hunt button does.
    codes.Hunt = [] {
        // Looked up at each call; with no live menu controller, the call does nothing.
        if (MenuScreenController* menu = MenuScreenController::Instance.Get()) menu->Hunt();
    };

    Place(AddButton(panel, "SendPasswordButton", PlayerTexts::CODE_SEND,
                    Call(codes, &PasswordScreenController::SendPasswordClick))
              .Owner(),
          190, 640, 700, 160);
    Place(AddButton(panel, "PasswordBackButton", PlayerTexts::BACK,
                    Call(codes, &PasswordScreenController::BackClick))
              .Owner(),
          190, 440, 700, 160);
    // This stays valid after a temporary Screen argument is gone: Screen holds only references,
    // and the animator is a component of the root object.
    return screen.Animator;
}

}  // namespace game
