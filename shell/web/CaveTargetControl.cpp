/*
 * Follow turns the dataset's targets into a string with one digit per target and has the page's
 * buttons redrawn when it differs from the last one shown. A click comes back from JavaScript
 * through an exported function to Toggle, which reports a new status on the target; the button
 * itself changes at a later Follow. Both directions rest on the order of DatasetTargets: digit i
 * and button i + 1 are the same target.
 */
#include "shell/web/CaveTargetControl.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/TrackableBehaviour.h"

namespace {

using Status = engine::TrackableBehaviour::Status;

// clang-format off
EM_JS(void, ravok_targets_make, (), {
    const bar = document.createElement('div');
    bar.id = 'ravok-targets';
    bar.style.cssText = 'position:fixed;left:0;right:0;bottom:8px;display:none;gap:8px;' +
        'justify-content:center;z-index:5;pointer-events:none;';
    document.body.appendChild(bar);
    Module.ravokTargets = bar;
});

// Shows one button per target ("0" out of view, "1" in view), or hides the bar for "".
EM_JS(void, ravok_targets_show, (const char* statesText), {
    const bar = Module.ravokTargets;
    const states = UTF8ToString(statesText);
    bar.style.display = states ? 'flex' : 'none';
    while (bar.children.length > states.length) bar.lastChild.remove();
    for (let i = 0; i < states.length; i++) {
        let button = bar.children[i];
        if (!button) {
            button = document.createElement('button');
            button.type = 'button';
            button.style.cssText = 'pointer-events:auto;font:bold 14px sans-serif;padding:10px 14px;' +
                'border-radius:8px;border:2px solid #fff;';
            const number = i + 1;
            // The listener is attached once, when the button is made. Its number stays right
            // because buttons are reused by position and surplus ones are removed from the end.
            button.addEventListener('click', () => Module._ravok_cave_target(number));
            bar.appendChild(button);
        }
        const inView = states[i] === '1';
        button.textContent = 'Alvo ' + (i + 1) + (inView ? ' (visto)' : "");
        button.setAttribute('aria-pressed', inView ? 'true' : 'false');
        button.style.background = inView ? '#2a7' : 'rgba(0,0,0,0.55)';
        button.style.color = '#fff';
    }
});

EM_JS(void, ravok_targets_remove, (), {
    if (Module.ravokTargets) Module.ravokTargets.remove();
});
// clang-format on

}  // namespace

// C linkage keeps the name plain for Module._ravok_cave_target, and KEEPALIVE stops the linker
// from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void ravok_cave_target(int number) {
    shell::CaveTargetControl::Toggle(number);
}

namespace shell {

CaveTargetControl::CaveTargetControl() { ravok_targets_make(); }

CaveTargetControl::~CaveTargetControl() { ravok_targets_remove(); }

void CaveTargetControl::Follow() {
    std::string states;
    const engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    if (kit && kit->IsStarted()) {
        bool any = false;
        for (const std::string& name : kit->DatasetTargets()) {
            const engine::TrackableBehaviour* target = engine::TrackableBehaviour::Find(name);
            any = any || target;
            // This relies on the order of Status: DETECTED and the values after it count as in
            // view. A name without an object still adds a '0', so later digits keep their places:
            // three names with only the second in view give "010".
            states += target && target->CurrentStatus() >= Status::DETECTED ? '1' : '0';
        }
        // When none of the names has an object, the empty string hides the bar.
        if (!any) states.clear();
    }
    if (states == shown) return;
    shown = states;
    ravok_targets_show(shown.c_str());
}

void CaveTargetControl::Toggle(int number) {
    const engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    // The number comes from the page, so it is checked against the dataset as it is now before it
    // becomes an index.
    if (!kit || number < 1 || number > static_cast<int>(kit->DatasetTargets().size())) return;
    const std::string& name = kit->DatasetTargets()[static_cast<size_t>(number - 1)];
    engine::TrackableBehaviour* target = engine::TrackableBehaviour::Find(name);
    if (!target) return;
    const bool inView = target->CurrentStatus() >= Status::DETECTED;
    if (target->ReportStatus(inView ? Status::NO_POSE : Status::TRACKED))
        engine::Debug::Log("[Cave] " + name + (inView ? " out of view" : " in view"));
}

}  // namespace shell
