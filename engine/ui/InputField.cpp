/*
 * Edits the field's text and tells listeners after the new text is in place. Focus is taken
 * through the current UiEventSystem, which sets the flag here and later feeds Append and
 * Backspace; without one the field sets the flag itself. Update compares the focus and caret with
 * those last drawn, so an idle field asks for a redraw only when one flips.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void InputField::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    MarkRedraw();
    onValueChanged.Raise(text);
}

void InputField::ActivateInputField() {
    if (UiEventSystem* events = UiEventSystem::Current())
        events->Focus(this);
    else
        focused = true;
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the listeners run, so one that deactivates the field again does not raise a
    // second end.
    focused = false;
    onEndEdit.Raise(text);
}

bool InputField::EnterText(std::string value) {
    if (!IsInteractable()) return false;
    ActivateInputField();
    SetText(std::move(value));
    DeactivateInputField();
    return true;
}

bool InputField::CaretShown() const {
    if (!focused) return false;
    const double since = Time::UnscaledTimeExact() - blinkFrom;
    // With 0.5 s halves the period is 1 s: 0.3 s after blinkFrom shows the caret, 0.7 s hides it,
    // 1.2 s shows it again.
    return std::fmod(since, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
}

void InputField::Update() {
    // Typing or a new focus shows the caret at once.
    if (focused != drawnFocused) blinkFrom = Time::UnscaledTimeExact();
    const bool caret = CaretShown();
    if (focused == drawnFocused && caret == drawnCaret) return;
    drawnFocused = focused;
    drawnCaret = caret;
    MarkRedraw();
}

void InputField::Append(std::string_view typed) {
    if (typed.empty()) return;
    text += typed;
    blinkFrom = Time::UnscaledTimeExact();
    MarkRedraw();
    onValueChanged.Raise(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over UTF-8 continuation bytes to the lead byte: for C3 A9, end moves from A9 to
    // C3 and both bytes go.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    blinkFrom = Time::UnscaledTimeExact();
    MarkRedraw();
    onValueChanged.Raise(text);
}

void InputField::OnTap() {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine
