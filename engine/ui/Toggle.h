// A UI switch: on or off, flipped by a tap, showing its check mark only while on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn; }
    // Sets the state; the listeners hear of a change (not of setting the same state again).
    void SetIsOn(bool value);
    // Sets the state without telling the listeners.
    void SetIsOnWithoutNotify(bool value);
    // Raised with the new state.
    Event<bool>& OnValueChanged() { return onValueChanged; }
    // The graphic enabled while on and disabled while off.
    void SetCheckmark(Graphic* value);
    Graphic* Checkmark() const { return checkmark.Get(); }

    // Flips the state when a tap can reach the toggle.
    void OnTap() override;

private:
    void ShowCheckmark();
    Event<bool> onValueChanged;
    Ref<Graphic> checkmark;
    bool isOn = false;
};

}  // namespace engine
