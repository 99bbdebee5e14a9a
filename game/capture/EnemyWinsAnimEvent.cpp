/*
 * Makes EnemeyEscape callable by name and turns that call into a trigger.
 */
#include "game/capture/EnemyWinsAnimEvent.h"

namespace game {

EnemyWinsAnimEvent::EnemyWinsAnimEvent() {
    RegisterNamed("EnemeyEscape", [this] { EnemeyEscape(); });
}

void EnemyWinsAnimEvent::EnemeyEscape() {
    if (ParentAnimator) ParentAnimator->SetTrigger("Win");
}

}  // namespace game
