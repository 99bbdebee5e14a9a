/*
 * Tries to hold the page in landscape while the game asks for it, and covers it with a notice to
 * turn the phone as long as the window is upright. Follow passes a change of wish to the page,
 * which enters full screen and then asks for the lock, through promises that finish later. The
 * notice depends only on the wish and the window's size, so it also serves browsers that give no
 * lock.
 */
#include "shell/web/BrowserOrientation.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, ravok_orientation_make, (), {
    const overlay = document.createElement('div');
    overlay.id = 'ravok-turn';
    overlay.textContent = 'Vire o celular';
    overlay.style.cssText = 'position:fixed;inset:0;display:none;align-items:center;' +
        'justify-content:center;background:#000;color:#fff;font:bold 24px sans-serif;' +
        'z-index:10;text-align:center;';
    document.body.appendChild(overlay);
    const state = { overlay: overlay, wanted: false, ours: false };
    state.update = () => {
        const upright = window.innerHeight > window.innerWidth;
        overlay.style.display = state.wanted && upright ? 'flex' : 'none';
    };
    window.addEventListener('resize', state.update);
    Module.ravokOrientation = state;
});

EM_JS(void, ravok_orientation_want, (int landscape), {
    const state = Module.ravokOrientation;
    state.wanted = !!landscape;
    state.update();
    if (landscape) {
        const lock = () => screen.orientation && screen.orientation.lock
            ? screen.orientation.lock('landscape') : Promise.reject(new Error('no lock'));
        // Full screen comes first because browsers commonly grant the lock only there. ours is set
        // only when this request entered it, so that leaving landscape does not end a full screen
        // that was already on.
        const full = document.fullscreenElement || !document.documentElement.requestFullscreen
            ? Promise.resolve()
            : document.documentElement.requestFullscreen().then(() => { state.ours = true; });
        full.then(lock)
            .then(() => console.log('[Screen] locked in landscape'))
            .catch((e) => console.log('[Screen] no landscape lock (' + (e && e.message) + ')'));
    } else {
        if (screen.orientation && screen.orientation.unlock) {
            try { screen.orientation.unlock(); } catch (e) {}
        }
        if (state.ours && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        state.ours = false;
    }
});

EM_JS(int, ravok_orientation_overlay, (), {
    return Module.ravokOrientation.overlay.style.display === 'flex' ? 1 : 0;
});

EM_JS(void, ravok_orientation_remove, (), {
    if (Module.ravokOrientation) Module.ravokOrientation.overlay.remove();
});
// clang-format on

}  // namespace

namespace shell {

// The other page functions use the state made here, so this has to come before them.
BrowserOrientation::BrowserOrientation() { ravok_orientation_make(); }

BrowserOrientation::~BrowserOrientation() { ravok_orientation_remove(); }

void BrowserOrientation::Follow(bool landscape) {
    // Without this, calls repeated with the same wish would ask for full screen and the lock
    // again.
    if (landscape == wanted) return;
    wanted = landscape;
    ravok_orientation_want(landscape ? 1 : 0);
}

bool BrowserOrientation::OverlayShown() const { return ravok_orientation_overlay() != 0; }

}  // namespace shell
