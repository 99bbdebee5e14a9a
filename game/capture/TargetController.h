// The targets on the caged villain: which one is showing and when it changes, how a shot is
// judged against it, and how a hit target reacts. In the 3D arena one target keeps moving
// sideways; in AR the targets take turns on the villain's body.
#pragma once

#include <vector>

#include "engine/anim/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/capture/Target.h"
#include "game/common/IController.h"

namespace game {

class TargetController : public IController<TargetController> {
public:
    enum class CurrentTargetStatus { SHOWING = 0, HIT = 1, GONE = 2 };

    // Seconds an AR target stays when it is not hit, drawn uniformly from this range.
    static constexpr float MIN_TIME_TO_SHOW = 5.0f;
    static constexpr float MAX_TIME_TO_SHOW = 10.0f;
    // How long the target waits after its hit animation before it is live again.
    static constexpr float GONE_SECONDS = 0.5f;

    // Editor-set values. The AR arena needs at least two targets to take turns.
    std::vector<engine::Ref<Target>> Targets;
    engine::Ref<engine::AudioSource> ImpactSound;
    std::vector<engine::Ref<TargetMaterial>> TargetMaterials;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Targets", !Targets.empty()}, {"ImpactSound", ImpactSound}};
    }

    // Targets are live; false after the match ended.
    bool ShowTargets = false;

    void Start() override;
    void Update() override;

    // Judges a shot that struck targetHit (nullptr: no target) and reports it to the match;
    // true when the match counted a hit, which then starts the target's hit reaction.
    bool HitCurrentTarget(Target* targetHit);
    // Hides every target's mesh.
    void HideAllTargets();

    Target* CurrentTarget() const { return currentTargetShowing.Get(); }
    CurrentTargetStatus Status() const { return currentTargetStatus; }
    int CurrentIndex() const { return currentIndex; }

private:
    void ShowTarget();
    void DressTargets();
    engine::Task HitReaction();

    engine::Ref<Target> currentTargetShowing;
    CurrentTargetStatus currentTargetStatus = CurrentTargetStatus::SHOWING;
    int currentIndex = 0;
    float timeShowedTarget = 0;
    float maxTimeToShow = 0;
    bool warnedSingleTarget = false;
};

}  // namespace game
