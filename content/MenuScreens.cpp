/*
 * Fills the menu, banner and safety warning screens with their controls once BuildScreen has made
 * the root, panel and animator. The menu and banner controllers sit on the root, and the widgets
 * go below the panel. BuildScreen's states switch the panel and the shield but leave the root
 * alone, so hiding a screen does not switch its controller off. Button taps reach those
 * controllers through Call, while the warning asks the live GameController to change state.
 */
#include "content/MenuScreens.h"

#include "content/SafetyWarning.h"
#include "content/UiBuild.h"
#include "engine/anim/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "game/app/BannerManager.h"
#include "game/app/GameController.h"
#include "game/app/MenuScreenController.h"
#include "game/common/ButtonClickSound.h"
#include "game/common/PlayerTexts.h"
#include "game/common/ShownPictures.h"

namespace game {

void BuildMenuScreen(const Screen& screen) {
    auto& menu = screen.Root.AddComponent<MenuScreenController>();
    engine::GameObject& panel = screen.Panel;

    auto& title = AddText(panel, "Title", PlayerTexts::MENU_TITLE, 110,
                          engine::TextAnchor::MIDDLE_CENTER, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    Place(title.Owner(), 60, 1700, 960, 160);

    engine::GameObject& hero = Place(panel.AddChild("ChosenCharacter"), 340, 1240, 400, 400);
    menu.ChosenCharacter = &AddImage(hero, "Portraits/portrait_ravok");
    auto& name =
        AddText(hero, "ChosenCharacterName", "", 56, engine::TextAnchor::MIDDLE_CENTER, GOLD);
    name.SetStyle(engine::FontStyle::BOLD);
    // Measured from the 400-wide portrait, not the panel: -160 + 720 / 2 = 200 centres the name
    // under it, and the box ends 20 units below the portrait's lower edge.
    Place(name.Owner(), -160, -130, 720, 110);

    // Every button clicks as it is tapped.
    auto& click = panel.AddChild("ClickSound").AddComponent<engine::AudioSource>();
    click.SetClip({"click", 0.1f});
    struct Entry {
        const char* Name;
        const char* Label;
        void (MenuScreenController::*Handler)();
    };
    // Table order is the order on screen, from the top down.
    const Entry buttons[] = {
        {"HuntButton", PlayerTexts::MENU_HUNT, &MenuScreenController::HuntClick},
        {"CaveButton", PlayerTexts::MENU_CAVE, &MenuScreenController::CaveClick},
        {"TakePictureButton", PlayerTexts::MENU_PHOTO, &MenuScreenController::TakePictureClick},
        {"InventoryButton", PlayerTexts::MENU_INVENTORY, &MenuScreenController::InventoryClick},
        {"ExchangeHeroButton", PlayerTexts::MENU_EXCHANGE_HERO,
         &MenuScreenController::ExchangeHeroClick},
    };
    // Steps of 190 under a height of 150 leave gaps of 40, so the five rows start at 900, 710,
    // 520, 330 and 140. A sixth would start at -50, below the canvas's lower edge.
    float y = 900;
    for (const Entry& entry : buttons) {
        engine::Button& button =
            AddButton(panel, entry.Name, entry.Label, Call(menu, entry.Handler));
        Place(button.Owner(), 190, y, 700, 150);
        button.Owner().AddComponent<ButtonClickSound>().ClickSound = &click;
        y -= 190;
    }
}

void BuildBannerScreen(const Screen& screen) {
    auto& banner = screen.Root.AddComponent<BannerManager>();
    // The event's own banner takes the place of the game's event art once it has arrived, whole
    // and at its proportions; without it, the frame shows the art.
    constexpr ShownPicture BANNER = ShownPictures::BANNER;
    // Half the leftover width goes on each side: a picture 900 wide would start at 90.
    engine::GameObject& frame =
        Place(screen.Panel.AddChild("BannerFrame"), (1080 - BANNER.Width) / 2.0f, 360, BANNER.Width,
              BANNER.Height);
    banner.EventArt = &AddImage(frame, "Banner/banner_event");
    banner.Image = &frame.AddChild("BannerImage").AddComponent<engine::RawImage>();
    banner.Image->SetEnabled(false);
    banner.Image->SetPreserveAspect(true);
    Place(AddButton(screen.Panel, "BannerCloseButton", PlayerTexts::BANNER_CLOSE,
                    Call(banner, &BannerManager::Close))
              .Owner(),
          880, 1700, 160, 160);
    Place(AddButton(screen.Panel, "BannerBackButton", PlayerTexts::BACK,
                    Call(banner, &BannerManager::BackButtonClick))
              .Owner(),
          240, 140, 600, 160);
}

void BuildSafetyWarningScreen(const Screen& screen) {
    // The controller is looked up at the tap, not while building, so no pointer to it is kept;
    // without a live one the tap does nothing.
    BuildSafetyWarningPanel(screen.Panel, [] {
        if (GameController* controller = GameController::Instance.Get())
            controller->ChangeState(GameStateEnum::MENU);
    });
}

}  // namespace game
