// The phone's keyboard for the game's text fields. A phone shows its keyboard only for a text
// box of the page that has the focus, so while a field of the game has the keyboard a hidden
// text box of the page holds the focus (taken inside the tap on the field, as iOS wants; see
// WebFrontEnd::FieldAt), and what is typed there goes to the game: typed text as text, deletions as
// Backspace, Enter as Return. When no field has the keyboard the canvas gets the focus back.
#pragma once

#include <deque>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "shell/desktop/DesktopKeys.h"

namespace shell {

class BrowserKeyboard {
public:
    BrowserKeyboard();
    ~BrowserKeyboard();
    BrowserKeyboard(const BrowserKeyboard&) = delete;
    BrowserKeyboard& operator=(const BrowserKeyboard&) = delete;

    // Before a step: hands the next of what was typed to the game, in the order it came (a run
    // of text, or one key: the game reads a key once a frame); true when anything was.
    bool Feed(engine::Input& input, KeyFeed& keys);
    // After a step, with the field that has the keyboard (nullptr: none): shows the keyboard
    // for a field that has just taken it, hides it when none has it.
    void Follow(const engine::InputField* field);
    bool Shown() const { return field != nullptr; }

    // From the page.
    void OnText(std::string text);
    void OnKey(engine::KeyCode key);

private:
    struct Typed {
        std::string Text;  // empty for a key
        engine::KeyCode Key = engine::KeyCode::BACKSPACE;
    };
    std::deque<Typed> typed;
    const engine::InputField* field = nullptr;
};

}  // namespace shell
