// The controls of the main scene's menu, banner and safety warning screens.
#pragma once

#include "content/MainScreens.h"

namespace game {

// The menu's controller on the root; in the panel the chosen hero's picture with its name below
// it and the five buttons, each with its click.
void BuildMenuScreen(const Screen& screen);
// The banner picture with its close and back controls, and the banner's manager on the root.
void BuildBannerScreen(const Screen& screen);
// The warning notice and its agreement control, which leads back to the menu.
void BuildSafetyWarningScreen(const Screen& screen);

}  // namespace game
