#include "game/hunt/ElementToHuntIcon.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace game {

ElementToHuntIcon::ElementToHuntIcon() {
    RegisterNamed("Shake", [this] { Shake(); });
}

void ElementToHuntIcon::OnEnable() { shown = true; }

void ElementToHuntIcon::Update() {
    // Each time the icon is shown, once the hunt has copied the villain's IsActive (it does so
    // right after showing it), the icon starts its animation from rest.
    if (!shown) return;
    shown = false;
    if (!anim) anim = GetComponent<engine::Animator>();
    if (!rattleSoundManager) rattleSoundManager = GetComponentInChildren<RattleSoundManager>(true);
    if (IsActive)
        Shake();
    else if (anim)
        anim->SetTrigger("Broken");
}

void ElementToHuntIcon::Shake() { StartTask(ShakeAfterDelay()); }

engine::Task ElementToHuntIcon::ShakeAfterDelay() {
    co_await engine::WaitSeconds{engine::Random::Range(0.0f, MAX_SHAKE_DELAY)};
    if (anim) anim->SetTrigger("Shake");
    if (rattleSoundManager) rattleSoundManager->PlayNewRattleSound();
}

}  // namespace game
