// Marks an object that plays sound, so the screen fades can keep it on while the screen goes
// dark and silence it once the next scene has faded in.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SoundIdentifier : public engine::Component {};

}  // namespace game
