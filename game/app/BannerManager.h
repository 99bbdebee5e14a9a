// The event banner screen: downloads the banner picture of the destination near the player,
// once the game knows that destination, and leads back to the menu from its controls. The
// menu brings the screen up once the attempt has finished.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/common/IController.h"

namespace game {

class BannerManager : public IController<BannerManager> {
public:
    // Editor-set value: where the banner goes, switched on when it arrives (the content may
    // keep it off over a picture of its own until then); the first raw image below this object
    // (hidden ones too) when not set.
    engine::Ref<engine::RawImage> Image;
    // Editor-set value, optional: the game's own art in the banner's place, switched off once
    // the event's banner shows there (a banner of another shape leaves room beside it).
    engine::Ref<engine::Image> EventArt;
    // The banner attempt has finished, with or without a picture.
    bool IsBannerLoaded = false;

    // Starts the banner download.
    void Start() override;
    // The screen's close and back controls: both lead to the menu.
    void Close();
    void BackButtonClick();

    // Waits for a near destination, then downloads its banner into Image once. A banner text
    // without a "." names no picture: the attempt ends without finishing.
    engine::Task DownloadBanner();
};

}  // namespace game
