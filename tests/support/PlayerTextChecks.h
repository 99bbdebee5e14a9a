// Checks that what the screens show players comes from the table of player texts
// (game/common/PlayerTexts.h): every text label and input field's placeholder that holds a
// letter is a text of the table, a character's name (as it is or in capitals), or one of the
// texts a test names as the event server's (a destination's name, say).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace testing_support {

// The texts outside the table, each as "object path: text". With shownOnly, only the labels on
// show (active and enabled) count; otherwise every label of the loaded scenes.
std::vector<std::string> TextsOutsideTheTable(const engine::Engine& engine, bool shownOnly,
                                              const std::vector<std::string>& serverTexts = {});

}  // namespace testing_support
