// A villain's map icon: while the villain is free it shakes now and then with a rattle; an
// inactive one shows as broken. The icon's shake animation calls Shake() again at its end.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/hunt/RattleSoundManager.h"

namespace game {

class ElementToHuntIcon : public engine::Behaviour {
public:
    // Longest wait before a shake, seconds; each icon draws its own, so icons shake out of step.
    static constexpr float MAX_SHAKE_DELAY = 1.5f;

    // Copied from the villain's record by the hunt scene.
    bool IsActive = true;

    ElementToHuntIcon();
    void OnEnable() override;
    void Update() override;

    // Starts one shake: a random wait, then the "Shake" trigger and a new rattle.
    void Shake();

private:
    engine::Task ShakeAfterDelay();

    engine::Ref<engine::Animator> anim;
    engine::Ref<RattleSoundManager> rattleSoundManager;
    bool shown = false;  // shown since the last look at IsActive
};

}  // namespace game
