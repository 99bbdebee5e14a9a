/*
 * Keeps the page in step with the orientation the game wants. The constructor builds a hidden
 * overlay and a state object on Module, which the other page functions share, so it has to run
 * before them. Follow passes on each change of orientation: the page then redraws the overlay and
 * asks for, or gives up, full screen and the landscape lock. A resize listener redraws the overlay
 * whenever the window changes shape, so it goes away by itself once the phone is turned.
 */
#include "shell/web/BrowserOrientation.h"

#include <emscripten/emscripten.h>

#include "game/common/PlayerTexts.h"

namespace {

// clang-format off
// The overlay in the game's look: the night backdrop with the hero's glow, a phone that turns
// the way to hold it, the gold title and a line that says how to hold it.
EM_JS(void, ravok_orientation_make, (const char* title, const char* upright, const char* sideways), {
    const style = document.createElement('style');
    style.textContent =
        '#ravok-turn{position:fixed;inset:0;display:none;flex-direction:column;align-items:center;' +
        'justify-content:center;gap:4vmin;z-index:10;text-align:center;padding:6vmin;box-sizing:border-box;' +
        'font-family:"DejaVu Sans",sans-serif;color:#fff;' +
        'background:radial-gradient(ellipse at 50% 40%,rgba(255,206,92,.28),rgba(0,0,0,0) 60%),' +
        'linear-gradient(#12142a,#55200f);}' +
        '#ravok-turn .phone{width:14vmin;height:24vmin;border:1.6vmin solid #ffce5c;border-radius:3vmin;' +
        'box-shadow:0 0 4vmin rgba(255,206,92,.6);animation:ravok-turn 2s ease-in-out infinite;}' +
        '#ravok-turn.sideways .phone{animation-name:ravok-turn-back;}' +
        '#ravok-turn .title{font-weight:bold;font-size:7vmin;color:#ffce5c;' +
        'text-shadow:0 .6vmin 0 #14101c,0 0 3vmin rgba(231,112,20,.8);}' +
        '#ravok-turn .line{font-size:4.2vmin;max-width:80vmin;}' +
        '@keyframes ravok-turn{0%,25%{transform:rotate(90deg)}60%,100%{transform:rotate(0deg)}}' +
        '@keyframes ravok-turn-back{0%,25%{transform:rotate(0deg)}60%,100%{transform:rotate(90deg)}}';
    document.head.appendChild(style);
    const overlay = document.createElement('div');
    overlay.id = 'ravok-turn';
    overlay.setAttribute('role', 'alert');
    const phone = document.createElement('div');
    phone.className = 'phone';
    const heading = document.createElement('div');
    heading.className = 'title';
    heading.textContent = UTF8ToString(title);
    const line = document.createElement('div');
    line.className = 'line';
    overlay.append(phone, heading, line);
    document.body.appendChild(overlay);
    const texts = { upright: UTF8ToString(upright), sideways: UTF8ToString(sideways) };
    // A desktop browser's window is no phone to turn: only a touch screen is asked to.
    const phoneScreen = matchMedia('(pointer: coarse)');
    const state = { overlay: overlay, style: style, wanted: false, ours: false };
    state.update = () => {
        const landscape = window.innerWidth > window.innerHeight;
        const wrong = landscape !== state.wanted && (phoneScreen.matches || state.wanted);
        overlay.classList.toggle('sideways', state.wanted);
        line.textContent = state.wanted ? texts.sideways : texts.upright;
        overlay.style.display = wrong ? 'flex' : 'none';
    };
    window.addEventListener('resize', state.update);
    state.update();
    Module.ravokOrientation = state;
});

// The overlay is updated before the lock is asked for, because the lock may be refused or take a
// while. With a phone held upright, want(1) shows the overlay at once; if the lock then turns the
// page, the resize hides it again.
EM_JS(void, ravok_orientation_want, (int landscape), {
    const state = Module.ravokOrientation;
    state.wanted = !!landscape;
    state.update();
    if (landscape) {
        // A browser without a lock gives a rejected promise instead of throwing, so a missing lock
        // and a refused one end in the same catch below.
        const lock = () => screen.orientation && screen.orientation.lock
            ? screen.orientation.lock('landscape') : Promise.reject(new Error('no lock'));
        // Full screen is requested only when the page isn't in it yet and the browser offers it.
        // "ours" records that this request brought it about, which decides whether the way back
        // may end it.
        const full = document.fullscreenElement || !document.documentElement.requestFullscreen
            ? Promise.resolve()
            : document.documentElement.requestFullscreen().then(() => { state.ours = true; });
        // The lock waits for full screen to be reached. If full screen is refused, the lock is not
        // tried and the reason goes to the log; the overlay then remains the way to get the phone
        // turned.
        full.then(lock)
            .then(() => console.log('[Screen] locked in landscape'))
            .catch((e) => console.log('[Screen] no landscape lock (' + (e && e.message) + ')'));
    } else {
        if (screen.orientation && screen.orientation.unlock) {
            // An exception here would skip the full screen step below, so it is swallowed.
            try { screen.orientation.unlock(); } catch (e) {}
        }
        // Full screen that was already on before the landscape request stays on. The element is
        // checked too, since the player may have left full screen in the meantime.
        if (state.ours && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        state.ours = false;
    }
});

EM_JS(int, ravok_orientation_overlay, (), {
    return Module.ravokOrientation.overlay.style.display === 'flex' ? 1 : 0;
});

// Does nothing when the state is already gone. The listener has to be removed with the same
// function object that was added, which is why the state keeps it.
EM_JS(void, ravok_orientation_remove, (), {
    const state = Module.ravokOrientation;
    if (!state) return;
    window.removeEventListener('resize', state.update);
    state.overlay.remove();
    state.style.remove();
    Module.ravokOrientation = undefined;
});
// clang-format on

}  // namespace

namespace shell {

BrowserOrientation::BrowserOrientation() {
    ravok_orientation_make(game::PlayerTexts::TURN_PHONE_TITLE,
                           game::PlayerTexts::TURN_PHONE_UPRIGHT,
                           game::PlayerTexts::TURN_PHONE_SIDEWAYS);
}

BrowserOrientation::~BrowserOrientation() { ravok_orientation_remove(); }

void BrowserOrientation::Follow(bool landscape) {
    // Called after each step, but only a change reaches the page: false, true, true, false makes
    // two calls. The first false makes none, as the page's state also starts out upright. A
    // refused lock is therefore not asked for again until the game has gone back to portrait.
    if (landscape == wanted) return;
    wanted = landscape;
    ravok_orientation_want(landscape ? 1 : 0);
}

bool BrowserOrientation::OverlayShown() const { return ravok_orientation_overlay() != 0; }

}  // namespace shell
