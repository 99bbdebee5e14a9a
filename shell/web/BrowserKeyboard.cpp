#include "shell/web/BrowserKeyboard.h"

#include <emscripten/emscripten.h>

namespace {

shell::BrowserKeyboard* current = nullptr;

// The page's key codes for the game's keys.
constexpr int KEY_BACKSPACE = 1;
constexpr int KEY_RETURN = 2;

// clang-format off
// The hidden text box. It keeps a few spaces in front of the caret, so a deletion on a phone
// keyboard always has something to delete (an empty box sends no input when Backspace is hit);
// whatever changes behind them is told to the game as typed text and deletions.
EM_JS(void, ravok_keyboard_make, (), {
    const keep = '    ';
    const box = document.createElement('input');
    box.id = 'ravok-keyboard';
    box.type = 'text';
    box.autocomplete = 'off';
    box.setAttribute('autocapitalize', 'off');
    box.setAttribute('autocorrect', 'off');
    box.spellcheck = false;
    box.setAttribute('aria-hidden', 'true');
    // 16 px keeps iOS from zooming into the box; it sits under the canvas, unseen.
    box.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;' +
                        'font-size:16px;border:0;padding:0;z-index:-1;';
    document.body.appendChild(box);
    let before = keep;
    const reset = () => { box.value = keep; before = keep; box.setSelectionRange(keep.length, keep.length); };
    box.addEventListener('input', () => {
        const now = box.value;
        let same = 0;
        while (same < before.length && same < now.length && before[same] === now[same]) same++;
        for (let i = same; i < before.length; i++) Module._ravok_keyboard_key(1);
        const typed = now.slice(same);
        if (typed) {
            const size = lengthBytesUTF8(typed) + 1;
            const copy = _malloc(size);
            stringToUTF8(typed, copy, size);
            Module._ravok_keyboard_text(copy);
            _free(copy);
        }
        before = now;
        if (now.length < keep.length) reset();
    });
    box.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') { e.preventDefault(); Module._ravok_keyboard_key(2); }
    });
    // A phone brings its keyboard up only for a focus taken inside the tap: a finger lifted
    // on one of the game's text fields focuses the box at once, with the field's layout; the
    // game takes the tap in its next frame.
    Module.canvas.addEventListener('touchend', (e) => {
        const touch = e.changedTouches[0];
        const area = Module.canvas.getBoundingClientRect();
        const type = touch ? Module._ravok_field_at(Math.round(touch.clientX - area.left), Math.round(touch.clientY - area.top)) : 0;
        if (type) {
            box.inputMode = ['text', 'email', 'tel'][type - 1] || 'text';
            reset();
            box.focus({ preventScroll: true });
        }
    });
    Module.ravokKeyboard = { box: box, reset: reset };
});

// The keyboard's layout follows what the field holds: inputmode asks for it and leaves the
// box a text box (an e-mail box would trim the spaces the box keeps).
EM_JS(void, ravok_keyboard_show, (int show, int type), {
    const keyboard = Module.ravokKeyboard;
    keyboard.box.inputMode = ['text', 'email', 'tel'][type] || 'text';
    if (show) {
        if (document.activeElement !== keyboard.box) keyboard.reset();
        keyboard.box.focus({ preventScroll: true });
    } else {
        keyboard.box.blur();
        Module.canvas.focus({ preventScroll: true });
    }
});

EM_JS(void, ravok_keyboard_remove, (), {
    if (Module.ravokKeyboard) Module.ravokKeyboard.box.remove();
    Module.ravokKeyboard = undefined;
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ravok_keyboard_text(const char* text) {
    if (current && text) current->OnText(text);
}

EMSCRIPTEN_KEEPALIVE void ravok_keyboard_key(int key) {
    if (!current) return;
    if (key == KEY_BACKSPACE) current->OnKey(engine::KeyCode::BACKSPACE);
    if (key == KEY_RETURN) current->OnKey(engine::KeyCode::RETURN);
}
}

namespace shell {

BrowserKeyboard::BrowserKeyboard() {
    current = this;
    ravok_keyboard_make();
}

BrowserKeyboard::~BrowserKeyboard() {
    if (current == this) current = nullptr;
    ravok_keyboard_remove();
}

void BrowserKeyboard::OnText(std::string text) {
    if (text.empty()) return;
    if (!typed.empty() && !typed.back().Text.empty())
        typed.back().Text += text;
    else
        typed.push_back({std::move(text)});
}

void BrowserKeyboard::OnKey(engine::KeyCode key) { typed.push_back({"", key}); }

bool BrowserKeyboard::Feed(engine::Input& input, KeyFeed& keys) {
    if (typed.empty()) return false;
    const Typed next = std::move(typed.front());
    typed.pop_front();
    if (next.Text.empty()) {
        keys.Down(next.Key);
        keys.Up(next.Key);
    } else {
        input.FeedText(next.Text);
    }
    return true;
}

void BrowserKeyboard::Follow(const engine::InputField* focused) {
    if (focused == field) return;
    field = focused;
    ravok_keyboard_show(field ? 1 : 0, field ? static_cast<int>(field->GetContentType()) : 0);
}

}  // namespace shell
