/*
 * Lays out the route screen once in code. The controller goes on the screen's root, and the
 * builder hands it pointers to the picture, name and distance elements it has just made. The name
 * text starts empty and the distance shows a placeholder. Both buttons call back into that same
 * controller, so it has to exist before any of them is wired.
 */
#include "content/RouteScreen.h"

#include "content/UiBuild.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerTexts.h"
#include "game/common/ShownPictures.h"
#include "game/geo/TakeARouteScreenController.h"

namespace game {

engine::Animator& BuildRouteScreen(const Screen& screen) {
    auto& route = screen.Root.AddComponent<TakeARouteScreenController>();
    engine::GameObject& panel = screen.Panel;

    AddScreenTitle(panel, PlayerTexts::ROUTE_TITLE, 64, 1600, 140);

    // One constant gives both the box's size and its left edge, so the picture stays centred on
    // the 1080-unit width if the size changes.
    constexpr ShownPicture THUMB = ShownPictures::THUMBNAIL;
    engine::GameObject& thumb = Place(panel.AddChild("ThumbImage"), (1080 - THUMB.Width) / 2.0f,
                                      1020, THUMB.Width, THUMB.Height);
    route.ThumbImage = &thumb.AddComponent<engine::RawImage>();
    route.ThumbImage->SetPreserveAspect(true);

    route.NameText = &AddText(panel, "NameText", "", 56);
    route.NameText->SetStyle(engine::FontStyle::BOLD);
    Place(route.NameText->Owner(), 60, 860, 960, 130);

    route.DistanceText = &AddText(panel, "DistanceText", PlayerTexts::ROUTE_MEASURING, 72,
                                  engine::TextAnchor::MIDDLE_CENTER, GOLD);
    Place(route.DistanceText->Owner(), 60, 720, 960, 130);

    // Icon and hint share a centre line at 620: 560 + 120 / 2 and 540 + 160 / 2.
    AddImage(Place(panel.AddChild("WalkIcon"), 100, 560, 120, 120), "Icons/icon_walk");
    Place(AddText(panel, "HintText", PlayerTexts::ROUTE_HINT, 38, engine::TextAnchor::MIDDLE_LEFT)
              .Owner(),
          250, 540, 730, 160);

    Place(AddButton(panel, "OpenMapButton", PlayerTexts::ROUTE_OPEN_MAP,
                    Call(route, &TakeARouteScreenController::OpenMapButton))
              .Owner(),
          190, 330, 700, 160);
    Place(AddButton(panel, "RouteCloseButton", PlayerTexts::BACK,
                    Call(route, &TakeARouteScreenController::CloseMenu))
              .Owner(),
          190, 130, 700, 160);
    return screen.Animator;
}

}  // namespace game
