#include "game/capture/Target.h"

namespace game {

// Taken when the target wakes, so that the controller's first frame finds it in place.
void Target::Awake() {
    if (!Collider) Collider = GetComponent<engine::Collider>();
}

TargetEnabler::TargetEnabler() {
    RegisterNamed("EnableCollider", [this] { EnableCollider(); });
    RegisterNamed("DisableCollider", [this] { DisableCollider(); });
}

void TargetEnabler::Start() { target = Owner().GetComponentInParent<Target>(); }

void TargetEnabler::EnableCollider() { SetCollider(true); }

void TargetEnabler::DisableCollider() { SetCollider(false); }

void TargetEnabler::SetCollider(bool enabled) {
    // An animation event can come before this component's first frame.
    if (!target) target = Owner().GetComponentInParent<Target>();
    if (target && target->Collider) target->Collider->SetEnabled(enabled);
}

}  // namespace game
