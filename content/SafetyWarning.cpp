/*
 * Fills a given panel with a centred box and puts the title, text and button inside that box, so
 * their positions count from its corner and not from the panel's. The caller supplies the click
 * handler.
 */
#include "content/SafetyWarning.h"

#include "content/UiBuild.h"

namespace game {

engine::GameObject& BuildSafetyWarningPanel(engine::GameObject& panel,
                                            std::function<void()> onAgree) {
    // Centred on 1080 x 1920: 70 + 940 + 70 across and 460 + 1000 + 460 up.
    engine::GameObject& box = Place(panel.AddChild("AdviseBox"), 70, 460, 940, 1000);
    AddImage(box, "UI/panel_popup");
    auto& title =
        AddText(box, "AdviseTitle", "Atenção!", 72, engine::TextAnchor::MIDDLE_CENTER, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    Place(title.Owner(), 40, 820, 860, 140);
    Place(AddText(box, "AdviseText",
                  "Fique atento ao seu redor enquanto joga. Não use o celular perto de escadas, "
                  "escadas rolantes ou da rua, e respeite as outras pessoas do shopping.",
                  46, engine::TextAnchor::UPPER_CENTER)
              .Owner(),
          60, 300, 820, 480);
    Place(AddButton(box, "SafetyAgreeButton", "Concordo", std::move(onAgree)).Owner(), 170, 80, 600,
          160);
    return panel;
}

}  // namespace game
