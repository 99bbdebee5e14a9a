/*
 * Takes Ravok's projectile through its life: a body is made, set spinning, replaced by an impact
 * and finally cleared away. The two Refs are the only state, and they are read through Live, so a
 * step whose object is missing or already destroyed skips it.
 */
#include "game/capture/ShootingEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// A destroyed object still reads as alive until the end of its frame; it is gone for us.
engine::GameObject* Live(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* target = object.Get();
    return target && !target->IsDestroyed() ? target : nullptr;
}

}  // namespace

void ShootingEffectRavok::InstanciateEffect() {
    instanciateShootingEffectCreated = InstanciateShootingEffect.Instantiate(Owner());
}

void ShootingEffectRavok::MovementEffect() {
    if (MovementShootingEffectSound) MovementShootingEffectSound->Play();
    engine::GameObject* body = Live(instanciateShootingEffectCreated);
    if (!body) {
        engine::Debug::Log("instanciateShootingEffectCreated is null");
        return;
    }
    if (auto* animator = body->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("Rotate");
}

void ShootingEffectRavok::HitEffect() {
    engine::GameObject* body = Live(instanciateShootingEffectCreated);
    if (HitShootingEffect) {
        engine::GameObject* impact = HitShootingEffect.Instantiate(Owner());
        // The pose is copied before the body is destroyed. Local values are enough because both
        // objects were instantiated with the same Owner().
        if (body) {
            impact->GetTransform().SetLocalPosition(body->GetTransform().LocalPosition());
            impact->GetTransform().SetLocalRotation(body->GetTransform().LocalRotation());
        }
        hitShootingEffectCreated = impact;
    }
    if (body) engine::Destroy(*body);
    if (HitShootingEffectSound) HitShootingEffectSound->Play();
}

void ShootingEffectRavok::DestroyEffect() {
    // When this runs in the same frame as HitEffect, the body still reads as alive; Live keeps it
    // from being destroyed twice.
    if (engine::GameObject* body = Live(instanciateShootingEffectCreated)) engine::Destroy(*body);
    if (engine::GameObject* impact = Live(hitShootingEffectCreated)) engine::Destroy(*impact);
}

}  // namespace game
