// The main menu's logic: shows the chosen hero, decides where the hunt and cave buttons lead
// (event-code screen, route screen, the mode itself, or a message saying why not), opens the
// other modes, learns whether this device may open the cave anywhere, and brings up the event
// banner once the player has stayed in the menu for a while.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/common/IController.h"

namespace game {

class MenuScreenController : public IController<MenuScreenController> {
public:
    // Seconds in the menu before the first banner of this menu, and before each later one.
    static constexpr float FIRST_BANNER_SECONDS = 5;
    static constexpr float NEXT_BANNER_SECONDS = 60;

    // Editor-set value: the hero's round picture; the first text below it shows the name.
    engine::Ref<engine::Image> ChosenCharacter;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"ChosenCharacter", ChosenCharacter}};
    }

    // Called by the menu state's entry each time the menu is shown: the hero, and a new
    // allow-list check.
    void Enter();
    // The banner timing.
    void Update() override;

    // The menu's buttons.
    void HuntClick();
    void CaveClick();
    void TakePictureClick();
    void InventoryClick();
    void ExchangeHeroClick();
    // Where the hunt leads; also called once the event-code screen accepted a code.
    void Hunt();
    // Where the cave leads: straight in on an allow-listed device, else as the hunt does.
    void Cave();
    // The allow-list's answer.
    void Instance_OnAllowedDevicesFound(bool allowed);

    // Seconds the menu must have been current before the banner comes.
    float TimeOfShowBanner() const {
        return fistTimeBanner ? NEXT_BANNER_SECONDS : FIRST_BANNER_SECONDS;
    }
    bool AllowedDevice() const { return allowedDevice; }

private:
    // The checks the hunt and the cave share: true when one of them stopped the routing (a
    // message shown, or the event-code screen requested).
    bool StoppedBeforeTheDistance();

    bool fistTimeBanner = false;
    bool allowedDevice = false;
};

}  // namespace game
