/*
 * Every state change goes through SetIsOnWithoutNotify, which keeps the check mark in step.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    // Raised last, so listeners find the state and mark already updated.
    onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowCheckmark();
}

void Toggle::SetCheckmark(Graphic* value) {
    checkmark = value;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* mark = checkmark.Get()) mark->SetEnabled(isOn);
}

void Toggle::OnTap() {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
