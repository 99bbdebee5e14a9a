/*
 * Turns short calls into the components behind a UI element. Each helper returns the object or
 * component it worked on, so calls nest: a text is made, its owner is taken and then placed. The
 * larger helpers are built from the smaller ones, with a button combining picture, label, click
 * handler and press animation. The press runs through an animator that the button's press event
 * drives by triggers.
 */
#include "content/UiBuild.h"

#include "engine/anim/Animator.h"
#include "engine/render/Resources.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/UiRect.h"

namespace game {

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>("Sprites/1x/" + path);
}

engine::GameObject& FillScreen(engine::GameObject& object) {
    // Calling this twice on one object adds no second component.
    if (!object.GetComponent<engine::ScreenFill>()) object.AddComponent<engine::ScreenFill>();
    return object;
}

engine::GameObject& Place(engine::GameObject& object, float x, float y, float width, float height) {
    // An existing rectangle is moved rather than doubled, so an element can be placed again later.
    if (auto* rect = object.GetComponent<engine::UiRect>())
        rect->SetBox({x, y, width, height});
    else
        object.AddComponent<engine::UiRect>(x, y, width, height);
    return object;
}

engine::Image& AddImage(engine::GameObject& object, const std::string& sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(LoadSprite(sprite));
    return image;
}

engine::Text& AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize, engine::TextAnchor alignment, engine::Color color) {
    auto& label = parent.AddChild(name).AddComponent<engine::Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

engine::Text& AddScreenTitle(engine::GameObject& panel, const std::string& text, int fontSize,
                             float y, float height) {
    auto& title =
        AddText(panel, "TitleText", text, fontSize, engine::TextAnchor::MIDDLE_CENTER, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    Place(title.Owner(), 60, y, 960, height);
    return title;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, std::function<void()> onClick) {
    engine::GameObject& object = parent.AddChild(name);
    AddImage(object, "UI/button");
    auto& button = object.AddComponent<engine::Button>();
    button.SetSpriteState({.HighlightedSprite = LoadSprite("UI/button_highlighted"),
                           .PressedSprite = LoadSprite("UI/button_pressed"),
                           .SelectedSprite = LoadSprite("UI/button_highlighted"),
                           .DisabledSprite = LoadSprite("UI/button_disabled")});
    button.OnClick().Subscribe(std::move(onClick));
    // The label is left unplaced so that it covers the whole button, whatever rectangle the button
    // gets.
    AddText(object, "Label", label, 48).SetStyle(engine::FontStyle::BOLD);
    AddPress(button);
    return button;
}

void AddPress(engine::Button& button) {
    using engine::Ease;
    engine::GameObject& object = button.Owner();
    constexpr glm::vec3 REST{1, 1, 1};
    constexpr glm::vec3 SUNK{PRESSED_SCALE, PRESSED_SCALE, 1};
    auto& press = object.AddComponent<engine::Animator>();
    // Added first, so this is the state the animator starts in. It has no keys of its own; the
    // rest scale it shows after a press is the last key of "Released".
    press.AddState({.Name = "Normal"});
    press.AddState({.Name = "Pressed", .Length = 0.08f});
    press.AddState({.Name = "Released", .Length = 0.18f, .Next = "Normal"});
    // From any state, so a new press also cuts short a spring-back still under way. It stands
    // before the release transition because they are tried in order and one is taken per frame: a
    // tap that goes down and up within a frame still sinks first, then springs back.
    press.AddTransition(engine::Animator::ANY_STATE, "Pressed", "Pressed");
    // The "Normal" trigger leads to "Released", not to the state of its own name, which follows by
    // itself after 0.18 seconds.
    press.AddTransition(engine::Animator::ANY_STATE, "Normal", "Released");
    // At 0.92 a button 700 units wide is drawn 644 wide. The key times match the state lengths, so
    // each move ends just as its state does.
    press.AddScaleKeys("Pressed", object, {{0, REST}, {0.08f, SUNK, Ease::OUT}});
    press.AddScaleKeys("Released", object, {{0, SUNK}, {0.18f, REST, Ease::BACK}});
    // The animator is the button's own component, so it lives as long as the button.
    button.PressChanged.Subscribe(
        [&press](bool down) { press.SetTrigger(down ? "Pressed" : "Normal"); });
}

}  // namespace game
