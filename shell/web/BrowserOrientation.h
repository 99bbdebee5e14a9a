// The screen's orientation as the game asks for it. When the game turns its screen to
// landscape (the cave), the page asks the browser to lock the screen in landscape, in full
// screen as Android wants; where the browser refuses (iOS, a desktop browser) or the phone is
// still upright, a "vire o celular" overlay covers the page until the phone is turned. Back in
// portrait the lock and the full screen end.
#pragma once

namespace shell {

class BrowserOrientation {
public:
    BrowserOrientation();
    ~BrowserOrientation();
    BrowserOrientation(const BrowserOrientation&) = delete;
    BrowserOrientation& operator=(const BrowserOrientation&) = delete;

    // After each step, with whether the game's screen is landscape now.
    void Follow(bool landscape);
    // Whether the overlay covers the page now.
    bool OverlayShown() const;

private:
    bool wanted = false;
};

}  // namespace shell
