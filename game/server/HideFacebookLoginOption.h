// Put on the Facebook login button: on an iPhone, and where the platform offers no Facebook
// login (a browser whose operator named no Facebook app), the button hides itself, so the
// Facebook option exists only where it can work.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HideFacebookLoginOption : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace game
