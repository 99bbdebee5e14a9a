// Put on the Facebook login button: on an iPhone the button hides itself, so the Facebook
// option exists only on the other platforms.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HideFacebookLoginOption : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
