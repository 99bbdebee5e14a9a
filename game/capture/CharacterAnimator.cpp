/*
 * Fires the villain's animation triggers, with a timer in Update that picks a random idle pose
 * while changeIdle is set. Victory and Lose clear that flag, so no idle trigger follows them until
 * RestartValues or ChangeIdle sets it again. Animators that are not set are skipped.
 */
#include "game/capture/CharacterAnimator.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace game {

void CharacterAnimator::Start() { RestartValues(); }

void CharacterAnimator::Update() {
    if (!changeIdle || !AnimatorController) return;
    float now = engine::Time::GameTime();
    // After a restart both values are 0, so a game time of 12 passes at once (12 - 0 > 0). If a
    // wait of 5 is then drawn, the next pose is due once the time is past 17.
    if (now - lastTimeChangeIdle <= timeToChangeIdle) return;
    // A hit reaction plays to its end; the pose change is retried every frame until then.
    if (AnimatorController->IsInState("Hit")) return;
    if (!Idles.empty())
        AnimatorController->SetTrigger(
            Idles[engine::Random::Range(0, static_cast<int>(Idles.size()))]);
    lastTimeChangeIdle = now;
    timeToChangeIdle = engine::Random::Range(MIN_IDLE_SECONDS, MAX_IDLE_SECONDS);
}

void CharacterAnimator::RestartValues() {
    lastTimeChangeIdle = 0;
    timeToChangeIdle = 0;
    changeIdle = true;
}

void CharacterAnimator::ChangeIdle() {
    timeToChangeIdle = 0;
    changeIdle = true;
}

void CharacterAnimator::React() {
    if (AnimatorController) AnimatorController->SetTrigger("Hit");
}

void CharacterAnimator::Victory() {
    changeIdle = false;
    if (AnimatorController) AnimatorController->SetTrigger("Win");
}

void CharacterAnimator::Lose() {
    changeIdle = false;
    if (AnimatorController) AnimatorController->SetTrigger("Lose");
    if (CageAnimatorController) CageAnimatorController->SetTrigger("Down");
}

void CharacterAnimator::RestartCage() {
    if (CageAnimatorController) CageAnimatorController->SetTrigger("Idle");
    if (ParentAnimatorController) ParentAnimatorController->SetTrigger("Idle");
}

}  // namespace game
