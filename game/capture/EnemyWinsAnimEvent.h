// Relays the end of the villain's victory animation to its group, which carries it out of
// the cage: the body's animation calls EnemeyEscape as an event.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class EnemyWinsAnimEvent : public engine::Behaviour {
public:
    // Editor-set value: the animator of the villain-and-cage group.
    engine::Ref<engine::Animator> ParentAnimator;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"ParentAnimator", ParentAnimator}};
    }

    EnemyWinsAnimEvent();
    // Fires "Win" on the group.
    void EnemeyEscape();
};

}  // namespace game
