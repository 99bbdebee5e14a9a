// The phone's back key in the browser. Android's back (and a browser's back button) goes back
// in the page's history, which would leave the game and reload it on return. The page keeps
// one history entry of the game's own above the one it was opened at; going back from it
// comes to the game as the back key (Escape), and the entry is put back for the next one.
#pragma once

#include "shell/desktop/DesktopKeys.h"

namespace shell {

class BrowserBackKey {
public:
    BrowserBackKey();
    ~BrowserBackKey();
    BrowserBackKey(const BrowserBackKey&) = delete;
    BrowserBackKey& operator=(const BrowserBackKey&) = delete;

    // Before a step: hands a back that came to the game as one press of its back key; true
    // when one did.
    bool Feed(KeyFeed& keys);

    // From the page.
    void OnBack() { ++pending; }

private:
    int pending = 0;
};

}  // namespace shell
