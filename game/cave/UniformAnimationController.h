// The showcase of the three uniform capsules: the capsule animation pauses on each uniform
// (an animation event calls Stop), and the next button, usable only while it is paused, plays
// on to the next capsule of the cycle Ravok, Kesso, Ilvane. It runs only while its target is in
// view: it begins at the first sighting, holds still out of view, and the next button is put
// away meanwhile.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class UniformAnimationController : public engine::Behaviour {
public:
    enum class UniformType { RAVOK = 0, KESSO = 1, ILVANE = 2 };
    // Names under which the animation's events reach Stop, one per uniform.
    static constexpr const char* STOP_RAVOK = "Stop(RAVOK)";
    static constexpr const char* STOP_KESSO = "Stop(KESSO)";
    static constexpr const char* STOP_ILVANE = "Stop(ILVANE)";

    // Editor-set.
    engine::Ref<engine::GameObject> CapsulaRavok;
    engine::Ref<engine::GameObject> CapsulaKesso;
    engine::Ref<engine::GameObject> CapsulaIlvane;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"CapsulaRavok", CapsulaRavok},
                {"CapsulaKesso", CapsulaKesso},
                {"CapsulaIlvane", CapsulaIlvane},
                {"NextButton", NextButton},
                {"Animator", Animator}};
    }

    // Makes Stop (for each uniform) and Continue callable by name.
    UniformAnimationController();

    // Out of view until the target is found.
    void Start() override;
    // The next button is usable exactly while the animation is paused (speed not above 0).
    void Update() override;
    // The target came into view (the showcase runs on from where it was) or left it.
    void SetInView(bool inView);
    bool InView() const { return inView; }
    // Pauses the animation on this uniform and switches the other two capsules off.
    void Stop(UniformType uniform);
    // Plays on and switches on the capsule after the current one.
    void Continue();

    UniformType CurrentUniform() const { return currentUniform; }

private:
    void ShowInView();

    UniformType currentUniform = UniformType::RAVOK;
    bool inView = false;
    bool begun = false;   // the animation has started: the target was seen once
    float heldSpeed = 1;  // the speed to go on at when the target is seen again
};

}  // namespace game
