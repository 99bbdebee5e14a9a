// The base of the UI controls a finger works (Button, Toggle, InputField): an interactable
// flag and whether a finger is holding it down. The event system (UiEventSystem) presses
// and taps them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Selectable : public Behaviour {
public:
    // Raised with true when a finger goes down on it and with false when the last finger
    // comes up, so that content can play its press (a button's animator, say).
    Event<bool> PressChanged;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // True while at least one finger that went down on it is still down.
    bool IsPressed() const { return pressCount > 0; }
    // Active, enabled and interactable: a tap would reach it.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    // A finger went down and came up on it; each control does what a tap does to it.
    virtual void OnTap() = 0;

private:
    friend class UiEventSystem;
    bool interactable = true;
    int pressCount = 0;
};

}  // namespace engine
