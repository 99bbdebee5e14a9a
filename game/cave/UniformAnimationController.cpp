/*
 * Runs a cycle of pause and continue in which the animator's speed is the state: 0 means paused,
 * above 0 running. Animation events enter through the registered names and call Stop, which
 * records the uniform; Continue reads that record to pick the next capsule. Sightings come in
 * through SetInView and hold or release the same speed.
 */
#include "game/cave/UniformAnimationController.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& capsule, bool shown) {
    if (engine::GameObject* alive = capsule.Get()) alive->SetActive(shown);
}

}  // namespace

UniformAnimationController::UniformAnimationController() {
    RegisterNamed(STOP_RAVOK, [this] { Stop(UniformType::RAVOK); });
    RegisterNamed(STOP_KESSO, [this] { Stop(UniformType::KESSO); });
    RegisterNamed(STOP_ILVANE, [this] { Stop(UniformType::ILVANE); });
    RegisterNamed("Continue", [this] { Continue(); });
}

void UniformAnimationController::Start() { ShowInView(); }

// The early return protects heldSpeed: a second loss in a row would save the 0 set by the first,
// and the animation would stay still at the next sighting.
void UniformAnimationController::SetInView(bool value) {
    if (value == inView) return;
    inView = value;
    ShowInView();
}

// Lost while paused on a uniform, it saves 0 and comes back still paused; lost while running at 1,
// it goes on at 1.
void UniformAnimationController::ShowInView() {
    if (engine::Animator* animator = Animator.Get()) {
        if (!begun) {
            // Kept switched off until the first sighting, which starts the first turn.
            animator->SetEnabled(inView);
            begun = inView;
        } else if (inView) {
            animator->SetSpeed(heldSpeed);
        } else {
            // Held by its speed: switching an animator off would send it back to its start.
            heldSpeed = animator->Speed();
            animator->SetSpeed(0);
        }
    }
    if (engine::Button* next = NextButton.Get()) next->Owner().SetActive(inView);
}

// Out of view the held speed of 0 makes the button interactable too, but its object is inactive
// then.
void UniformAnimationController::Update() {
    engine::Button* next = NextButton.Get();
    engine::Animator* animator = Animator.Get();
    if (next && animator) next->SetInteractable(!(animator->Speed() > 0));
}

void UniformAnimationController::Stop(UniformType uniform) {
    if (engine::Animator* animator = Animator.Get()) animator->SetSpeed(0);
    currentUniform = uniform;
    // The shown capsule is left as the animation has it.
    if (uniform != UniformType::RAVOK) Show(CapsulaRavok, false);
    if (uniform != UniformType::KESSO) Show(CapsulaKesso, false);
    if (uniform != UniformType::ILVANE) Show(CapsulaIlvane, false);
}

// currentUniform stays as it is until the next Stop. After a stop on KESSO this shows Ilvane
// beside Kesso, and Stop(ILVANE) then hides Kesso.
void UniformAnimationController::Continue() {
    if (engine::Animator* animator = Animator.Get()) animator->SetSpeed(1);
    switch (currentUniform) {
        case UniformType::RAVOK:
            Show(CapsulaKesso, true);
            break;
        case UniformType::KESSO:
            Show(CapsulaIlvane, true);
            break;
        case UniformType::ILVANE:
            Show(CapsulaRavok, true);
            break;
    }
}

}  // namespace game
