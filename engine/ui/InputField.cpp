/*
 * Edits the field's text and starts or ends its focus. Edits store the text before raising
 * onValueChanged, so listeners already read the new value. Focus goes through the current event
 * system if there is one.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Redraw.h"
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
    // Cleared before the event, so a listener calling this again does not raise onEndEdit twice.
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

void InputField::Append(std::string_view typed) {
    if (typed.empty()) return;
    text += typed;
    MarkRedraw();
    onValueChanged.Raise(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so both bytes of C3 A9
    // go together.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    MarkRedraw();
    onValueChanged.Raise(text);
}

void InputField::OnTap() {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine
