#include "content/RouteScreen.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/geo/TakeARouteScreenController.h"

namespace game {
namespace {

constexpr engine::Color GOLD{1.0f, 0.808f, 0.361f, 1.0f};
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>("Sprites/1x/" + path);
}

// A child element with its rectangle in the panel (reference units, origin bottom left).
engine::GameObject& Element(engine::GameObject& panel, const std::string& name, float x, float y,
                            float width, float height) {
    engine::GameObject& element = panel.AddChild(name);
    element.AddComponent<engine::UiRect>(x, y, width, height);
    return element;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, int size,
                    engine::Color color, engine::FontStyle style = engine::FontStyle::NORMAL,
                    engine::TextAnchor alignment = engine::TextAnchor::MIDDLE_CENTER) {
    auto& label = object.AddComponent<engine::Text>(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetStyle(style);
    label.SetAlignment(alignment);
    return label;
}

void AddButton(engine::GameObject& panel, const std::string& name, const std::string& text, float y,
               TakeARouteScreenController& route, void (TakeARouteScreenController::*action)()) {
    engine::GameObject& object = Element(panel, name, 190, y, 700, 160);
    object.AddComponent<engine::Image>().SetSprite(Sprite("UI/button"));
    auto& button = object.AddComponent<engine::Button>();
    button.SetSpriteState({.HighlightedSprite = Sprite("UI/button_highlighted"),
                           .PressedSprite = Sprite("UI/button_pressed"),
                           .SelectedSprite = Sprite("UI/button_highlighted"),
                           .DisabledSprite = Sprite("UI/button_disabled")});
    button.OnClick().Subscribe([ref = engine::Ref<TakeARouteScreenController>(route), action] {
        if (TakeARouteScreenController* alive = ref.Get()) (alive->*action)();
    });
    Label(object.AddChild("Label"), text, 48, WHITE, engine::FontStyle::BOLD);
}

}  // namespace

void BuildRouteScreen(engine::GameObject& panel) {
    auto& route = panel.AddComponent<TakeARouteScreenController>();

    Label(Element(panel, "TitleText", 60, 1600, 960, 140), "Vá até o evento", 64, GOLD,
          engine::FontStyle::BOLD);
    route.ThumbImage =
        &Element(panel, "ThumbImage", 190, 1020, 700, 500).AddComponent<engine::RawImage>();
    route.NameText = &Label(Element(panel, "NameText", 60, 860, 960, 130), "", 56, WHITE,
                            engine::FontStyle::BOLD);
    route.DistanceText = &Label(Element(panel, "DistanceText", 60, 720, 960, 130),
                                "Calculando a distância...", 72, GOLD);

    Element(panel, "WalkIcon", 100, 560, 120, 120)
        .AddComponent<engine::Image>()
        .SetSprite(Sprite("Icons/icon_walk"));
    Label(Element(panel, "HintText", 250, 540, 730, 160),
          "Quando você chegar, a caçada começa sozinha.", 38, WHITE, engine::FontStyle::NORMAL,
          engine::TextAnchor::MIDDLE_LEFT);

    AddButton(panel, "OpenMapButton", "Ver no mapa", 330, route,
              &TakeARouteScreenController::OpenMapButton);
    AddButton(panel, "RouteCloseButton", "Voltar", 130, route,
              &TakeARouteScreenController::CloseMenu);
}

}  // namespace game
