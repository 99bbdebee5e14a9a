/*
 * Fires the hero's shots one at a time: an attack animation, a projectile's flight, then a verdict
 * from the target controller. Shot takes the aim and starts ShotTarget, which closes allowShooting
 * and opens it again when the next shot is possible. newShootingEffect is the projectile waiting
 * in the hand, put there by ShowShootingEffect, and currentShootingEffect is the one last fired.
 * In AR the target is fixed when the shot is fired; in the 3D arena a ray finds it when the shot
 * is judged.
 */
#include "game/capture/Shooting.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/capture/CaptureScene.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/TargetController.h"

namespace game {

namespace {

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    glm::vec3 gap = to - from;
    float distance = glm::length(gap);
    // A gap of 10 with a step of 3 moves 3 along the line; a gap of 2 lands exactly on the end. A
    // zero gap returns here too, so the division below is never by zero.
    if (distance <= step || distance == 0) return to;
    return from + gap / distance * step;
}

}  // namespace

void Shooting::Start() {
    allowShooting = true;
    if (!CaptureScene::InAR()) RayLength = ARENA_RAY_LENGTH;
    StartTask(ShowShootingEffect(0));
}

glm::vec3 Shooting::StartPoint() const {
    return ShootingEffectStartPoint ? ShootingEffectStartPoint->GetTransform().Position()
                                    : GetTransform().Position();
}

glm::vec3 Shooting::AimDirection() const {
    if (engine::Camera* camera = engine::Camera::Main()) return camera->GetTransform().Forward();
    return GetTransform().Forward();
}

// Leaves its result in hit, target and endPoint, replacing the previous one. The ray has no length
// limit; RayLength only places the end point when nothing is struck. A collider without a Target
// still sets the end point, but leaves target null.
void Shooting::Raycaster() {
    engine::Ray ray{StartPoint(), AimDirection()};
    if (engine::Physics::Raycast(ray, engine::Physics::INFINITE_DISTANCE, hit)) {
        engine::Collider* struck = hit.Collider.Get();
        target = struck ? struck->GetComponent<Target>() : nullptr;
        endPoint = hit.Point;
    } else {
        target = nullptr;
        endPoint = ray.GetPoint(RayLength);
    }
}

void Shooting::Shot() {
    if (!allowShooting) return;
    engine::Ref<Target> aimed;
    if (CaptureScene::InAR()) {
        Raycaster();
        aimed = target;
    } else {
        // No ray is cast yet: the shot heads a fixed distance along the aim, and aimed stays empty
        // because the target is looked for later.
        endPoint = StartPoint() + AimDirection() * RayLength;
    }
    StartTask(ShotTarget(endPoint, aimed));
}

engine::Animator* Shooting::Arms() const {
    if (ArmsAnimatorController) return ArmsAnimatorController.Get();
    // The arms belong to the hero the player chose, kept outside the arena: the ones on show.
    if (CharacterArmsController* arms = CharacterArmsController::Instance.Get())
        for (const auto& item : arms->CharacterArms)
            if (item && item->Owner().ActiveSelf())
                return item->Owner().GetComponent<engine::Animator>();
    return nullptr;
}

void Shooting::Hide() {
    if (engine::Animator* arms = Arms()) arms->SetTrigger("Hide");
}

engine::Task Shooting::ShowShootingEffect(float waitTime) {
    // With NotShooting set no projectile is made, and ShotTarget takes a branch that needs none.
    if (NotShooting) co_return;
    if (waitTime > 0) co_await engine::WaitSeconds{waitTime};
    engine::GameObject& hand = ShootingEffectParent ? *ShootingEffectParent : Owner();
    engine::GameObject* made = ShootingEffectPrefab.Instantiate(hand);
    if (!made) {
        engine::Debug::LogError("[Shooting] No projectile template: the hand stays empty.");
        co_return;
    }
    ShootingEffect* effect = made->GetComponent<ShootingEffect>();
    if (!effect) {
        engine::Debug::LogError("[Shooting] The projectile template '" + made->Name +
                                "' has no ShootingEffect: the hand stays empty.");
        engine::Destroy(*made);
        co_return;
    }
    effect->InstanciateEffect();
    // Set only once the projectile is complete, as this is what ShotTarget waits for before it
    // allows another shot.
    newShootingEffect = effect;
}

engine::Task Shooting::DestroyLater(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* alive = object.Get()) engine::Destroy(*alive);
}

engine::Task Shooting::ShotTarget(glm::vec3 shotEnd, engine::Ref<Target> physicalTarget) {
    allowShooting = false;
    bool ar = CaptureScene::InAR();
    auto judge = [&](Target* struck) {
        TargetController* targets = TargetController::Instance.Get();
        return targets && targets->HitCurrentTarget(struck);
    };
    // Outside AR the ray is cast at the moment of the call, so what counts is the target in the
    // aim on arrival, not the one at the button press.
    auto aimedNow = [&]() -> Target* {
        if (ar) return physicalTarget.Get();
        Raycaster();
        return target.Get();
    };

    if (NotShooting) {
        if (engine::Animator* arms = Arms()) arms->SetTrigger("Attack");
        if (NotShootingSound) NotShootingSound->Play();
        co_await engine::WaitSeconds{TimeToWaitAttackAnimation};
        judge(aimedNow());
        allowShooting = true;
        co_return;
    }
    // With an empty hand the shot is dropped before any animation, and shooting is allowed again.
    if (!newShootingEffect) {
        allowShooting = true;
        co_return;
    }
    currentShootingEffect = newShootingEffect;
    // Emptied so that the wait at the end sees the next projectile and not this one.
    newShootingEffect = nullptr;
    if (engine::Animator* arms = Arms()) arms->SetTrigger("Attack");
    co_await engine::WaitSeconds{TimeToWaitAttackAnimation};

    engine::Ref<engine::GameObject> projectile;
    if (ShootingEffect* effect = currentShootingEffect.Get()) {
        projectile = &effect->Owner();
        effect->MovementEffect();
        // Detached with its place kept, so the hand's movement no longer carries it along.
        projectile->GetTransform().SetParent(nullptr, true);
    }
    // Runs beside the flight, so the hand can be refilled while this shot is still in the air.
    StartTask(ShowShootingEffect(TimeToWaitBeforeShowingEffect));
    float arrival = ar ? AR_ARRIVAL_DISTANCE : ARRIVAL_DISTANCE;
    float step = FLIGHT_SPEED * engine::Time::DeltaTime();
    // The reference is tested on every frame: if the projectile is destroyed on its way, the
    // flight ends and the shot is still judged.
    while (projectile) {
        engine::Transform& flying = projectile->GetTransform();
        if (glm::length(flying.Position() - shotEnd) <= arrival) break;
        flying.SetPosition(MoveTowards(flying.Position(), shotEnd, step));
        co_await engine::NextFrame{};
    }

    bool hitTarget = judge(aimedNow());
    if (ShootingEffect* effect = currentShootingEffect.Get()) {
        if (hitTarget) {
            effect->HitEffect();
            co_await engine::WaitSeconds{effect->TimeToWaitForHitEffect};
        } else {
            effect->DestroyEffect();
        }
    }
    // Runs on its own, so the next shot does not have to wait for the spent projectile to be
    // removed.
    if (projectile) StartTask(DestroyLater(projectile, SPENT_SECONDS));

    auto ready = [this] { return static_cast<bool>(newShootingEffect); };
    co_await engine::WaitUntil(ready);
    allowShooting = true;
}

}  // namespace game
