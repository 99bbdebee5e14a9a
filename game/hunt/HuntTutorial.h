// Tells the player what to do on the hunt map: announces each villain that shows up, and asks
// the player to walk when the map is still empty a few seconds into the visit (once a visit).
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "game/common/IController.h"

namespace game {

class HuntTutorial : public IController<HuntTutorial> {
public:
    // Seconds after the scene starts before the walk hint may show.
    static constexpr float MIN_TIME_TO_SHOW_NO_VILLAN = 3.0f;
    static constexpr float VILLAN_FOUND_SECONDS = 5.0f;
    static constexpr float NO_VILLAN_SECONDS = 8.0f;

    // Editor-set value: the walk hint's picture.
    std::shared_ptr<engine::Sprite> WalkImage;

    void Start() override;
    void Update() override;

    // The villain-found pop-up with the villain's round portrait.
    void ShowMessageVillanFound(const std::shared_ptr<engine::Sprite>& villanImage);
    // The walk hint.
    void ShowMessageNoVillanFound();
    bool AlreadyShowedNoVillanMessage() const { return alreadyShowedNoVillanMessage; }

private:
    bool alreadyShowedNoVillanMessage = false;
    float timeEntered = 0;
};

}  // namespace game
