// The hero's shots in the capture arena, one at a time: the attack animation, the release and
// flight of the projectile, the hit test on its arrival and the readying of the next
// projectile in the hand. A melee hero strikes without a projectile.
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/capture/ShootingEffect.h"
#include "game/capture/Target.h"
#include "game/common/ObjectTemplate.h"

namespace game {

class Shooting : public engine::Behaviour {
public:
    // Length of a 3D shot, which flies along the camera without aiming.
    static constexpr float ARENA_RAY_LENGTH = 2.0f;
    // How near the end point a projectile has arrived.
    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    static constexpr float AR_ARRIVAL_DISTANCE = 0.2f;
    // A projectile covers this many units per second of the frame it was released in.
    static constexpr float FLIGHT_SPEED = 5.0f;
    // Seconds a spent projectile stays before it goes.
    static constexpr float SPENT_SECONDS = 1.0f;

    // Editor-set values.
    ObjectTemplate ShootingEffectPrefab;  // the projectile; carries a ShootingEffect
    // Where a readied projectile sits (the hero's hand); this object when not set.
    engine::Ref<engine::GameObject> ShootingEffectParent;
    engine::Ref<engine::GameObject> ShootingEffectStartPoint;  // origin of the aiming ray
    // The hero's arms: "Attack", "Hide"; when not set, the animator of the arms on show.
    engine::Ref<engine::Animator> ArmsAnimatorController;
    float TimeToWaitAttackAnimation = 0;
    bool NotShooting = false;  // a melee hero
    float TimeToWaitBeforeShowingEffect = 0;
    engine::Ref<engine::AudioSource> NotShootingSound;
    float RayLength = ARENA_RAY_LENGTH;  // set on start in 3D; editor-set in AR
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"ShootingEffectStartPoint", ShootingEffectStartPoint},
                {"NotShootingSound", !NotShooting || NotShootingSound.IsAlive()}};
    }

    void Start() override;

    // A press of the shot button: starts a shot unless one is under way.
    void Shot();
    // Lowers the hero's arms.
    void Hide();
    // Casts the aiming ray from the start point along the main camera's view; sets the target
    // struck (or none) and the end point.
    void Raycaster();
    // Readies the next projectile in the hand after waitTime seconds.
    engine::Task ShowShootingEffect(float waitTime);
    // One shot towards endPoint (world), judged against physicalTarget in AR.
    engine::Task ShotTarget(glm::vec3 endPoint, engine::Ref<Target> physicalTarget);

    bool AllowShooting() const { return allowShooting; }
    Target* AimedTarget() const { return target.Get(); }
    glm::vec3 EndPoint() const { return endPoint; }
    ShootingEffect* ReadyProjectile() const { return newShootingEffect.Get(); }
    ShootingEffect* FlyingProjectile() const { return currentShootingEffect.Get(); }

private:
    engine::Task DestroyLater(engine::Ref<engine::GameObject> object, float seconds);
    glm::vec3 StartPoint() const;
    engine::Animator* Arms() const;
    glm::vec3 AimDirection() const;

    engine::Ref<Target> target;
    engine::Ref<ShootingEffect> currentShootingEffect;
    engine::Ref<ShootingEffect> newShootingEffect;
    bool allowShooting = false;
    engine::RaycastHit hit;
    glm::vec3 endPoint{0.0f};
};

}  // namespace game
