// One target on the caged villain: the piece the player aims at, with the animators that show
// it being hit and, in the 3D arena, moving sideways. Also the small components the content
// puts around targets: the animation-event relay that switches a target's collider and the
// material the targets wear for one villain.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

namespace game {

class Target : public engine::Behaviour {
public:
    // Editor-set values.
    engine::Ref<engine::GameObject> TargetMesh;  // what the player sees, shown or hidden
    engine::Ref<engine::Animator> Animator;      // triggers "Idle", "Hit", "Increase"
    engine::Ref<engine::Animator> SideAnimator;  // the sideways movement in the 3D arena
    // The collider the aiming ray strikes; when not set, the one on this object.
    engine::Ref<engine::Collider> Collider;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"TargetMesh", TargetMesh}, {"Animator", Animator}};
    }

    void Awake() override;
};

// Sits below a target and is driven by that target's animations: their events switch the
// target's collider on and off.
class TargetEnabler : public engine::Behaviour {
public:
    TargetEnabler();
    void Start() override;
    void EnableCollider();
    void DisableCollider();

private:
    void SetCollider(bool enabled);
    engine::Ref<game::Target> target;
};

// The material the targets wear when this villain is in the cage.
class TargetMaterial : public engine::Behaviour {
public:
    // Editor-set values.
    std::string CharacterID;
    engine::Material Material;
};

}  // namespace game
