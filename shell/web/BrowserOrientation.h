// The screen's orientation as the game asks for it. When the game turns its screen to
// landscape (the cave), the page asks the browser to lock the screen in landscape, in full
// screen as Android wants; back in portrait the lock and the full screen end. Whenever the
// phone is held the other way than the game asks (upright in the cave where the browser
// refused the lock, on its side anywhere else), an overlay in the game's look ("Vire o
// celular") covers the page until the phone is turned. A desktop browser's window is never
// asked to turn for the upright game.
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
