/*
 * Keeps the captured flag as text: clearing it writes an empty string, so IsCaptured tests for
 * emptiness, not for the key.
 */
#include "game/common/Character.h"

#include "engine/storage/SettingsStore.h"

namespace game {

void Character::Start() {
    if (ElementToHunt && ElementToHunt->ActiveSelf()) ElementToHunt->SetActive(false);
}

void Character::SetAsCapture(bool capture) {
    engine::Settings().SetString(CaptureKey(), capture ? "1" : "");
}

bool Character::IsCaptured() const { return !engine::Settings().GetString(CaptureKey()).empty(); }

}  // namespace game
