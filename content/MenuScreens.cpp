#include "content/MenuScreens.h"

#include "content/SafetyWarning.h"
#include "content/UiBuild.h"
#include "engine/ui/RawImage.h"
#include "game/app/BannerManager.h"
#include "game/app/GameController.h"

namespace game {

void BuildBannerScreen(const Screen& screen) {
    auto& banner = screen.Root.AddComponent<BannerManager>();
    engine::GameObject& picture = Place(screen.Panel.AddChild("BannerImage"), 40, 360, 1000, 1300);
    banner.Image = &picture.AddComponent<engine::RawImage>();
    Place(AddButton(screen.Panel, "BannerCloseButton", "X", Call(banner, &BannerManager::Close))
              .Owner(),
          880, 1700, 160, 160);
    Place(AddButton(screen.Panel, "BannerBackButton", "Voltar",
                    Call(banner, &BannerManager::BackButtonClick))
              .Owner(),
          240, 140, 600, 160);
}

void BuildSafetyWarningScreen(const Screen& screen) {
    BuildSafetyWarningPanel(screen.Panel, [] {
        if (GameController* controller = GameController::Instance.Get())
            controller->ChangeState(GameStateEnum::MENU);
    });
}

}  // namespace game
