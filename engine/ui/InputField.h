// A UI text box the player types into: its text (or a greyed placeholder while empty) on one
// line over the element's rectangle, the end of a long text kept in view; a tap focuses it,
// the keyboard's text goes into it while it is focused, and leaving it (Return, a tap
// elsewhere) ends the edit. While focused it wears a mark around its edge and a blinking caret
// after its text. Its content type tells a phone which keyboard to bring up.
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
    // What the text holds, for the phone's keyboard layout.
    enum class ContentType { STANDARD, EMAIL, PHONE };
    // How long the caret shows, then hides, while the field is focused.
    static constexpr double CARET_BLINK_SECONDS = 0.5;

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
    ContentType GetContentType() const { return contentType; }
    void SetContentType(ContentType value) { contentType = value; }
    // The colour of the mark around the focused field.
    const Color& FocusColor() const { return focusColor; }
    void SetFocusColor(const Color& value) { focusColor = value; }
    // True while focused, in the blink's shown half (from the moment it was focused or typed
    // into).
    bool CaretShown() const;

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
    // Redraws the field when its caret blinks or its focus changes.
    void Update() override;

private:
    friend class UiEventSystem;
    std::string text;
    std::string placeholder;
    int fontSize = 40;
    Color textColor = Text::DEFAULT_COLOR;
    TextAnchor alignment = TextAnchor::MIDDLE_LEFT;
    ContentType contentType = ContentType::STANDARD;
    Color focusColor{1, 1, 1, 1};
    double blinkFrom = 0;  // unscaled time the caret last started showing
    bool drawnFocused = false;
    bool drawnCaret = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    bool focused = false;
};

}  // namespace engine
