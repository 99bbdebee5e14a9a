// Links the game opens (a destination's map link) go to a new browser tab.
#pragma once

#include "engine/platform/UrlOpener.h"

namespace shell {

class BrowserUrlOpener : public engine::UrlOpener {
public:
    // Opens an openable URL (IsOpenableUrl) in a new tab; false when refused or blocked.
    bool Open(const std::string& url) override;
};

}  // namespace shell
