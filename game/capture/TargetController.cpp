/*
 * Runs the targets as a small state machine that Update polls and HitReaction drives. In AR a
 * target on show gives way when its time runs out or a hit leaves the status GONE, and ShowTarget
 * draws the next. In 3D the first in the list stays current, since HitReaction replaces GONE with
 * SHOWING before it waits again. HitCurrentTarget passes its verdict to ShootingController, whose
 * answer decides whether HitReaction starts.
 */
#include "game/capture/TargetController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/capture/CaptureScene.h"
#include "game/capture/ShootingController.h"
#include "game/common/StoredKeys.h"

namespace game {

namespace {

void ShowMesh(Target* target, bool show) {
    if (target && target->TargetMesh) target->TargetMesh->SetActive(show);
}

void FireOn(const engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace

void TargetController::Start() {
    if (CaptureScene::InAR()) {
        // No target is current yet: with start time and limit both zero, the first Update at a
        // positive game time calls ShowTarget. With two or more targets that draw leaves out index
        // 0, where currentIndex starts.
        for (const auto& target : Targets) ShowMesh(target.Get(), false);
    } else if (!Targets.empty()) {
        currentTargetShowing = Targets.front();
    }
    ShowTargets = true;
    DressTargets();
}

void TargetController::DressTargets() {
    std::string villain = StoredKeys::CURRENT_CHARACTER_TO_SAVE.Read();
    const TargetMaterial* dress = nullptr;
    // The loop runs on after a match, so the last entry with this ID wins; with none, the targets
    // keep the material they have.
    for (const auto& entry : TargetMaterials)
        if (entry && entry->CharacterID == villain) dress = entry.Get();
    if (!dress) return;
    for (const auto& target : Targets) {
        if (!target || !target->TargetMesh) continue;
        if (auto* renderer = target->TargetMesh->GetComponent<engine::MeshRenderer>())
            renderer->SetMaterial(dress->Material);
    }
}

void TargetController::Update() {
    if (!ShowTargets) return;
    float now = engine::Time::GameTime();
    // The timer counts only while SHOWING, so it cannot swap a target during its hit reaction.
    // Shown at 20 s with a draw of 7, a target goes on the first frame past 27 s.
    if (CaptureScene::InAR() && currentTargetStatus == CurrentTargetStatus::SHOWING &&
        now - timeShowedTarget > maxTimeToShow)
        ShowTarget();
    if (currentTargetStatus == CurrentTargetStatus::GONE) ShowTarget();
}

void TargetController::ShowTarget() {
    if (Targets.empty()) return;
    Target* previous = Targets[static_cast<size_t>(currentIndex)].Get();
    ShowMesh(previous, false);
    if (previous) FireOn(previous->Animator, "Idle");

    int count = static_cast<int>(Targets.size());
    int next = currentIndex;
    // The same target never shows twice in a row. With one target there is nothing to take
    // turns with: it shows again rather than the draw spinning for ever.
    if (count > 1) {
        while (next == currentIndex) next = engine::Random::Range(0, count);
    } else if (!warnedSingleTarget) {
        warnedSingleTarget = true;
        engine::Debug::LogError(
            "[Targets] The AR arena needs at least two targets to take turns; the only one "
            "shows again.");
    }
    currentIndex = next;
    currentTargetShowing = Targets[static_cast<size_t>(next)];
    ShowMesh(currentTargetShowing.Get(), true);
    currentTargetStatus = CurrentTargetStatus::SHOWING;
    timeShowedTarget = engine::Time::GameTime();
    maxTimeToShow = engine::Random::Range(MIN_TIME_TO_SHOW, MAX_TIME_TO_SHOW);
}

bool TargetController::HitCurrentTarget(Target* targetHit) {
    Target* current = currentTargetShowing.Get();
    bool verdict = false;
    if (targetHit) {
        if (CaptureScene::InAR())
            verdict = targetHit == current;
        else
            // In 3D any target struck counts while the current one is on show.
            verdict = current && current->TargetMesh && current->TargetMesh->ActiveSelf();
    }
    ShootingController* match = ShootingController::Instance.Get();
    // A miss is reported too, as false. Without a match, or when EndShot returns false, no
    // reaction starts.
    if (!match || !match->EndShot(verdict)) return false;
    StartTask(HitReaction());
    return true;
}

// Hides meshes only: in AR, Update brings a target back at the next turn unless ShowTargets is
// false.
void TargetController::HideAllTargets() {
    for (const auto& target : Targets) ShowMesh(target.Get(), false);
}

// Each step acts on the target that is current at that step: in AR the next target has taken
// over by the last one (its animation events bring the hit one's collider back).
engine::Task TargetController::HitReaction() {
    bool ar = CaptureScene::InAR();
    currentTargetStatus = CurrentTargetStatus::HIT;
    float impactSeconds = 0;
    if (Target* target = currentTargetShowing.Get()) {
        if (!ar && target->SideAnimator) target->SideAnimator->SetEnabled(false);
        if (target->Animator) {
            target->Animator->SetEnabled(true);
            target->Animator->SetTrigger("Hit");
        }
    }
    if (ImpactSound) {
        ImpactSound->Play();
        impactSeconds = ImpactSound->Clip().Length;
    }
    // In 3D the same target gets its collider back after both waits: a 1.2 s impact sound keeps it
    // off for about 1.7 s, unless an animation event switches it sooner.
    if (Target* target = currentTargetShowing.Get())
        if (target->Collider) target->Collider->SetEnabled(false);
    co_await engine::WaitSeconds{impactSeconds};

    currentTargetStatus = CurrentTargetStatus::GONE;
    if (!ar) {
        if (Target* target = currentTargetShowing.Get()) {
            if (target->SideAnimator) target->SideAnimator->SetEnabled(true);
            FireOn(target->Animator, "Increase");
        }
        currentTargetStatus = CurrentTargetStatus::SHOWING;
    }
    co_await engine::WaitSeconds{GONE_SECONDS};

    if (Target* target = currentTargetShowing.Get()) {
        if (target->Collider) target->Collider->SetEnabled(true);
        if (ar && target->Animator) target->Animator->SetEnabled(false);
    }
}

}  // namespace game
