/*
 * Builds the warning from the shared UI helpers as one box holding title, advice and button, and
 * leaves what agreeing does to the caller's handler. The box is centred on the 1080-unit width (70
 * + 940 + 70).
 */
#include "content/SafetyWarning.h"

#include "content/UiBuild.h"
#include "game/common/PlayerTexts.h"

namespace game {

engine::GameObject& BuildSafetyWarningPanel(engine::GameObject& panel,
                                            std::function<void()> onAgree) {
    engine::GameObject& box = Place(panel.AddChild("AdviseBox"), 70, 460, 940, 1000);
    AddImage(box, "UI/panel_popup");
    auto& title = AddText(box, "AdviseTitle", PlayerTexts::SAFETY_TITLE, 72,
                          engine::TextAnchor::MIDDLE_CENTER, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    // Clear of the box's inner border.
    Place(title.Owner(), 40, 780, 860, 140);
    Place(
        AddText(box, "AdviseText", PlayerTexts::SAFETY_ADVICE, 46, engine::TextAnchor::UPPER_CENTER)
            .Owner(),
        60, 280, 820, 480);
    // Coordinates count from the box's corner, not the panel's: 170 + 600 + 170 fills its 940
    // units.
    Place(
        AddButton(box, "SafetyAgreeButton", PlayerTexts::SAFETY_AGREE, std::move(onAgree)).Owner(),
        170, 80, 600, 160);
    return panel;
}

}  // namespace game
