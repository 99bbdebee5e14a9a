/*
 * Turns the browser's popstate event into Escape presses: the page's listener restores the game's
 * history entry and calls ravok_back, which adds to the current object's count, and Feed hands
 * that count out later.
 */
#include "shell/web/BrowserBackKey.h"

#include <emscripten/emscripten.h>

namespace {

shell::BrowserBackKey* current = nullptr;

// clang-format off
EM_JS(void, ravok_back_listen, (), {
    const ours = { ravokGame: true };
    if (!(history.state && history.state.ravokGame)) history.pushState(ours, '');
    const back = () => {
        // Back at the entry the page was opened at: the game's entry goes on top again.
        if (history.state && history.state.ravokGame) return;
        history.pushState(ours, '');
        Module._ravok_back();
    };
    window.addEventListener('popstate', back);
    Module.ravokBack = back;
});

// The listener is kept in Module because removing it takes the very function that was added.
EM_JS(void, ravok_back_stop, (), {
    if (Module.ravokBack) window.removeEventListener('popstate', Module.ravokBack);
    Module.ravokBack = undefined;
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ravok_back() {
    if (current) current->OnBack();
}
}

namespace shell {

BrowserBackKey::BrowserBackKey() {
    current = this;
    ravok_back_listen();
}

BrowserBackKey::~BrowserBackKey() {
    if (current == this) current = nullptr;
    ravok_back_stop();
}

bool BrowserBackKey::Feed(KeyFeed& keys) {
    if (pending == 0) return false;
    // Two backs between steps become two presses over two calls: the count goes from 2 to 1, then
    // to 0.
    --pending;
    keys.Down(engine::KeyCode::ESCAPE);
    keys.Up(engine::KeyCode::ESCAPE);
    return true;
}

}  // namespace shell
