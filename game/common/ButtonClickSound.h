// Plays a click for a button: put on the button's object, it adds itself to the button's
// listeners on its first frame and plays the click clip once per click, over whatever its
// source already plays.
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class ButtonClickSound : public engine::Behaviour {
public:
    // Editor-set values: the source whose clip is the click; the button (the one on this
    // object when not set).
    engine::Ref<engine::AudioSource> ClickSound;
    engine::Ref<engine::Button> Button;

    void Start() override;

private:
    void PlayClick();
};

}  // namespace game
