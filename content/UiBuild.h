// Small builders the scenes' content uses for UI elements: pictures, labels, buttons and their
// rectangles in reference units (1080 x 1920, origin at the bottom left).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Colours of the franchise palette used by the screens.
inline constexpr engine::Color GOLD{1.0f, 0.808f, 0.361f, 1.0f};
inline constexpr engine::Color LABEL_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The sprite of a picture of the 1x set ("UI/button"); the quality swap picks the device's set.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
// Lets the object reach out to the screen's edges on screens of other shapes than the
// reference canvas (engine/ui/ScreenFill.h): for backgrounds, curtains, dims and pictures that
// cover the screen.
engine::GameObject& FillScreen(engine::GameObject& object);
// Gives the object its rectangle in its parent element.
engine::GameObject& Place(engine::GameObject& object, float x, float y, float width, float height);
engine::Image& AddImage(engine::GameObject& object, const std::string& sprite);
// A label on a new child that covers its parent, unless placed afterwards.
engine::Text& AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      int fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::MIDDLE_CENTER,
                      engine::Color color = LABEL_WHITE);
// A screen's bold gold title ("TitleText") across the panel, its bottom at y.
engine::Text& AddScreenTitle(engine::GameObject& panel, const std::string& text, int fontSize,
                             float y, float height);
// A button with the game's button pictures, a centred label and its press (AddPress).
engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, std::function<void()> onClick);
// How far a pressed button sinks, as a share of its size.
inline constexpr float PRESSED_SCALE = 0.92f;
// Gives the button an animator that sinks it while a finger holds it and springs it back when
// the finger lets go.
void AddPress(engine::Button& button);

// A click handler that calls the method while its component lives.
template <class T>
std::function<void()> Call(T& target, void (T::*method)()) {
    return [ref = engine::Ref<T>(target), method] {
        if (T* alive = ref.Get()) (alive->*method)();
    };
}

}  // namespace game
