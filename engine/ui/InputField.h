// A UI text box the player types into: its text (or a greyed placeholder while empty), drawn
// over the element's rectangle; a tap focuses it, the keyboard's text goes into it while it is
// focused, and leaving it (Return, a tap elsewhere) ends the edit.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Redraw.h"
#include "engine/render/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable {
public:
    const std::string& GetText() const { return text; }
    // Replaces the text; OnValueChanged hears of a change.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value) {
        MarkRedraw();
        text = std::move(value);
    }
    const std::string& Placeholder() const { return placeholder; }
    void SetPlaceholder(std::string value) {
        MarkRedraw();
        placeholder = std::move(value);
    }

    // How the text is drawn; the placeholder uses the same colour at half its opacity.
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value < 1 ? 1 : value; }
    const Color& TextColor() const { return textColor; }
    void SetTextColor(const Color& value) {
        MarkRedraw();
        textColor = value;
    }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }

    // Raised with the new text after every change.
    Event<const std::string&>& OnValueChanged() { return onValueChanged; }
    // Raised with the text when an edit ends.
    Event<const std::string&>& OnEndEdit() { return onEndEdit; }

    bool IsFocused() const { return focused; }
    // Takes the keyboard (the event system's other focused field ends its edit first).
    void ActivateInputField();
    // Gives the keyboard back; when it was focused, OnEndEdit is raised.
    void DeactivateInputField();
    // What a player's whole typing does: focus, the text replaced, the edit ended. Refused
    // (false) when a tap could not reach the field.
    bool EnterText(std::string value);
    // Appends typed UTF-8 text.
    void Append(std::string_view typed);
    // Removes the last character (a whole UTF-8 sequence).
    void Backspace();

    // Focuses the field when a tap can reach it.
    void OnTap() override;
    void OnDisable() override;

private:
    friend class UiEventSystem;
    std::string text;
    std::string placeholder;
    int fontSize = 40;
    Color textColor = Text::DEFAULT_COLOR;
    TextAnchor alignment = TextAnchor::MIDDLE_LEFT;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    bool focused = false;
};

}  // namespace engine
