/*
 * Routes touches, the mouse and typed text to controls. Update hands each pointer's start and end
 * to Press and Release, which share the pressed map and keep each control's pressCount in step
 * with it. Typing comes last, so a field tapped in this frame already receives the frame's text,
 * and one that lost focus does not.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {
// Enabled event systems in the order they were enabled; the first one works.
std::vector<UiEventSystem*>& EnabledSystems() {
    static std::vector<UiEventSystem*> systems;
    return systems;
}
}  // namespace

UiEventSystem* UiEventSystem::Current() {
    return EnabledSystems().empty() ? nullptr : EnabledSystems().front();
}

InputField* UiEventSystem::FocusedField() const {
    InputField* field = focused.Get();
    // Both must agree: a field deactivated directly clears its own flag while the reference here
    // still points to it.
    return field && field->IsFocused() ? field : nullptr;
}

void UiEventSystem::Focus(InputField* field) {
    InputField* previous = FocusedField();
    if (previous == field) return;
    focused = field;
    if (previous) previous->DeactivateInputField();
    if (field) field->focused = true;
}

void UiEventSystem::OnEnable() { EnabledSystems().push_back(this); }

void UiEventSystem::OnDisable() {
    // Taken off the list first, so listeners told of the releases below already see the next
    // enabled system as current. Each Release erases its entry, which ends the loop and leaves no
    // control counted as pressed.
    std::erase(EnabledSystems(), this);
    while (!pressed.empty()) Release(pressed.begin()->first, glm::vec2(0.0f), false);
}

void UiEventSystem::Update() {
    if (Current() != this) return;
    const Input& input = Input::Of(Engine::Current());
    for (const Touch& touch : input.FrameTouches()) {
        switch (touch.Phase) {
            case TouchPhase::BEGAN:
                Press(touch.FingerId, touch.Position);
                break;
            case TouchPhase::ENDED:
                Release(touch.FingerId, touch.Position, true);
                break;
            case TouchPhase::CANCELED:
                Release(touch.FingerId, touch.Position, false);
                break;
            case TouchPhase::MOVED:
            case TouchPhase::STATIONARY:
                break;
        }
    }
    if (input.MouseDown(0)) Press(MOUSE_POINTER, input.MouseOnlyPosition());
    if (input.MouseUp(0)) Release(MOUSE_POINTER, input.MouseOnlyPosition(), true);
    Type();
}

void UiEventSystem::Press(int pointer, glm::vec2 at) {
    // Drops a press this pointer still holds; overwriting its entry would leave the old control's
    // pressCount too high for good.
    Release(pointer, at, false);
    Selectable* control = UiRaycaster::ControlAt(at);
    // A press anywhere but on the focused field takes the keyboard away from it.
    if (InputField* field = FocusedField(); field && control != field) Focus(nullptr);
    if (!control) return;
    // Two fingers on one control count 1, 2, 1, 0, and listeners hear only the first press and the
    // last release.
    if (++control->pressCount == 1) control->PressChanged.Raise(true);
    pressed[pointer] = control;
}

void UiEventSystem::Release(int pointer, glm::vec2 at, bool tap) {
    auto it = pressed.find(pointer);
    if (it == pressed.end()) return;
    // Copied out because erasing the entry invalidates the iterator.
    Ref<Selectable> down = it->second;
    pressed.erase(it);
    Selectable* control = down.Get();
    if (!control) return;
    if (--control->pressCount == 0) control->PressChanged.Raise(false);
    if (tap && UiRaycaster::ControlAt(at) == control) control->OnTap();
}

void UiEventSystem::Type() {
    InputField* field = FocusedField();
    if (!field) return;
    // A field switched off during an edit loses the keyboard, and this frame's text is not added.
    if (!field->IsInteractable()) {
        Focus(nullptr);
        return;
    }
    const Input& input = Input::Of(Engine::Current());
    // Text, then Backspace, then Return: the edit ends with all of the frame's typing in it.
    field->Append(input.FrameText());
    if (Input::GetKeyDown(KeyCode::BACKSPACE)) field->Backspace();
    if (Input::GetKeyDown(KeyCode::RETURN)) Focus(nullptr);
}

}  // namespace engine
