// The safety warning's panel: the notice to watch the surroundings and the agreement control,
// shown in the main scene's warning screen and before the capture and photo scenes go to AR.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"

namespace game {

// Fills the object with the warning's picture, title, text and the SafetyAgreeButton, which
// calls onAgree; returns the object.
engine::GameObject& BuildSafetyWarningPanel(engine::GameObject& panel,
                                            std::function<void()> onAgree);

}  // namespace game
