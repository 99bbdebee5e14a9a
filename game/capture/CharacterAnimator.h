// Drives the caged villain's animations in the arena: a new idle pose every few seconds
// (never cutting a hit reaction short), the hit, its escape when the player loses, and its
// defeat with the cage going down when the player wins.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CharacterAnimator : public engine::Behaviour {
public:
    // Seconds between two idle poses, drawn uniformly from this range.
    static constexpr float MIN_IDLE_SECONDS = 3.0f;
    static constexpr float MAX_IDLE_SECONDS = 8.0f;

    // Editor-set values.
    engine::Ref<engine::Animator> ParentAnimatorController;  // villain and cage: "Idle"
    engine::Ref<engine::Animator> AnimatorController;      // body: "Hit", "Win", "Lose", the idles
    engine::Ref<engine::Animator> CageAnimatorController;  // cage: "Down", "Idle"
    std::vector<std::string> Idles;                        // triggers of the body's idle poses
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"ParentAnimatorController", ParentAnimatorController},
                {"AnimatorController", AnimatorController},
                {"CageAnimatorController", CageAnimatorController}};
    }

    void Start() override;
    void Update() override;

    // Allows idle changes again, the first one at once.
    void RestartValues();
    // A new idle pose on the next frame.
    void ChangeIdle();
    // The villain has been hit.
    void React();
    // The villain wins (the player lost): no more idle poses.
    void Victory();
    // The villain loses (the player won): no more idle poses; the cage goes down.
    void Lose();
    // The cage and the group back to rest.
    void RestartCage();

    bool ChangesIdle() const { return changeIdle; }

private:
    bool changeIdle = false;
    float lastTimeChangeIdle = 0;
    float timeToChangeIdle = 0;
};

}  // namespace game
