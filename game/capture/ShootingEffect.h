// The hero's projectile as the shot sees it: made in the hand, set in flight, bursting on
// impact and cleared away. Each hero's effect is a variant of this.
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/ObjectTemplate.h"

namespace game {

class ShootingEffect : public engine::Behaviour {
public:
    // Editor-set values.
    ObjectTemplate InstanciateShootingEffect;  // the projectile's body
    ObjectTemplate MovementShootingEffect;     // a trail in flight (not every variant has one)
    ObjectTemplate HitShootingEffect;          // the impact
    engine::Ref<engine::AudioSource> InstanciateShootingEffectSound;
    engine::Ref<engine::AudioSource> MovementShootingEffectSound;
    engine::Ref<engine::AudioSource> HitShootingEffectSound;
    // Seconds the shot waits after a hit before it removes the projectile.
    float TimeToWaitForHitEffect = 0;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"InstanciateShootingEffectSound", InstanciateShootingEffectSound},
                {"MovementShootingEffectSound", MovementShootingEffectSound},
                {"HitShootingEffectSound", HitShootingEffectSound}};
    }

    // The projectile appears in the hand.
    virtual void InstanciateEffect() = 0;
    // The projectile is thrown.
    virtual void MovementEffect() = 0;
    // The projectile hits.
    virtual void HitEffect() = 0;
    // Everything the effect made goes.
    virtual void DestroyEffect() = 0;
};

// Ravok's thrown shield: a body that spins in flight and gives way to an impact burst.
class ShootingEffectRavok : public ShootingEffect {
public:
    void InstanciateEffect() override;
    void MovementEffect() override;
    void HitEffect() override;
    void DestroyEffect() override;

    engine::GameObject* Body() const { return instanciateShootingEffectCreated.Get(); }
    engine::GameObject* Impact() const { return hitShootingEffectCreated.Get(); }

private:
    engine::Ref<engine::GameObject> instanciateShootingEffectCreated;
    engine::Ref<engine::GameObject> hitShootingEffectCreated;
};

}  // namespace game
