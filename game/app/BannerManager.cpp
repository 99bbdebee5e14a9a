#include "game/app/BannerManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/PictureBudget.h"
#include "engine/render/Texture.h"
#include "game/app/GameController.h"
#include "game/common/ShownPictures.h"
#include "game/geo/DestinationController.h"

namespace game {

namespace {

bool HasNearDestination() {
    DestinationController* destinations = DestinationController::Instance.Get();
    return destinations && destinations->NearDestiny;
}

}  // namespace

void BannerManager::Start() { StartTask(DownloadBanner()); }

void BannerManager::Close() { GameController::Instance->ChangeState(GameStateEnum::MENU); }

void BannerManager::BackButtonClick() {
    GameController::Instance->ChangeState(GameStateEnum::MENU);
}

engine::Task BannerManager::DownloadBanner() {
    IsBannerLoaded = false;
    auto nearKnown = [] { return HasNearDestination(); };
    co_await engine::WaitUntil(nearKnown);

    std::string url = DestinationController::Instance->NearDestiny->Banner;
    if (url.find('.') == std::string::npos) co_return;
    auto request = engine::WebRequest::GetTexture(url);
    request->FitPicture(ShownPictures::BANNER.OnThisScreen());
    request->Send();
    co_await request;

    // The screen is hidden while the banner loads, so hidden elements count.
    if (!Image) Image = GetComponentInChildren<engine::RawImage>(true);
    // A picture that does not decode or is too large fails as a download does: the screen
    // keeps the picture it had.
    if (request->IsNetworkError() || request->IsHttpError()) {
        engine::Debug::Log(request->Error());
    } else if (std::shared_ptr<engine::Texture> texture = request->Picture()) {
        texture->Name = "Banner";
        if (engine::PictureBudget* budget = engine::Pictures()) budget->Hold(texture);
        if (Image) {
            Image->SetTexture(std::move(texture));
            Image->SetEnabled(true);
            if (EventArt) EventArt->SetEnabled(false);
        }
    }
    IsBannerLoaded = true;
}

}  // namespace game
