/*
 * Makes Hide callable by name and passes the call to the live ScreenManager.
 */
#include "game/app/HideScreen.h"

#include "game/app/ScreenManager.h"

namespace game {

HideScreen::HideScreen() {
    RegisterNamed("Hide", [this] { Hide(); });
}

void HideScreen::Hide() {
    if (ScreenManager* manager = ScreenManager::Instance.Get()) manager->Hide();
}

}  // namespace game
