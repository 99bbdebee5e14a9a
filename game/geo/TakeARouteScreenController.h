// The route screen: names the near destination, shows its picture and the live distance in
// kilometres, and opens the destination's map link.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/common/IController.h"

namespace game {

class TakeARouteScreenController : public IController<TakeARouteScreenController> {
public:
    // Editor-set values (scene content).
    engine::Ref<engine::Text> DistanceText;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::RawImage> ThumbImage;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"DistanceText", DistanceText}, {"NameText", NameText}, {"ThumbImage", ThumbImage}};
    }

    void Update() override;
    // The map button: opens the near destination's map link.
    void OpenMapButton();
    // The close button: back to the menu.
    void CloseMenu();

    // The link as the platform's URL opener gets it: escaped as a URL component (space as '+',
    // reserved and non-printable bytes as lower-case %xx), then with slashes and colons restored.
    static std::string EscapeLink(std::string_view link);

private:
    bool alreadyInitialized = false;
    float lastDistance = 0;
};

}  // namespace game
