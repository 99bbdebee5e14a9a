#include "shell/web/BrowserUrlOpener.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace {

// clang-format off
EM_JS(int, ravok_open_tab, (const char* url), {
    // With noopener the browser gives no window back, so there is nothing more to tell.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});
// clang-format on

}  // namespace

namespace shell {

bool BrowserUrlOpener::Open(const std::string& url) {
    if (!engine::IsOpenableUrl(url)) {
        engine::Debug::LogError("[Url] Refused to open \"" + url + "\": not a web or geo link");
        return false;
    }
    return ravok_open_tab(url.c_str()) != 0;
}

}  // namespace shell
