// Turns the frame's fingers and mouse into taps on UI controls. A control is tapped when a
// finger goes down on it and comes up on it again (down on one and up on another taps
// neither); a tap on an input field focuses it, and while one is focused the typed text goes
// into it. One event system works at a time: the first enabled one; put one in every scene
// (or in an object that survives scene loads).
#pragma once

#include <glm/glm.hpp>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class InputField;
class Selectable;

class UiEventSystem : public Behaviour {
public:
    // The finger number the mouse's primary button plays.
    static constexpr int MOUSE_POINTER = -1;

    // The event system that handles input now, or nullptr.
    static UiEventSystem* Current();
    // The input field that takes typed text, or nullptr.
    InputField* FocusedField() const;
    // Gives the keyboard to that field (nullptr: to none); the previous one ends its edit.
    void Focus(InputField* field);
    // Lets go of what the finger pressed without tapping it (the finger drags a scroll view).
    void Cancel(int pointer) { Release(pointer, glm::vec2(0.0f), false); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(int pointer, glm::vec2 at);
    void Release(int pointer, glm::vec2 at, bool tap);
    void Type();
    std::map<int, Ref<Selectable>> pressed;
    Ref<InputField> focused;
};

}  // namespace engine
