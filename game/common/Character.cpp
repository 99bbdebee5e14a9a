/*
 * Keeps a character's captured flag in the settings store, written and read back under one key
 * built from its ID.
 */
#include "game/common/Character.h"

#include "game/common/StoredKeys.h"

namespace game {

void Character::Start() {
    if (ElementToHunt && ElementToHunt->ActiveSelf()) ElementToHunt->SetActive(false);
}

void Character::SetAsCapture(bool capture) {
    const std::string key = CaptureKey();
    StoredKey<CaptureMark>{key}.Write(capture ? CaptureMark::CAPTURED : CaptureMark::NONE);
}

bool Character::IsCaptured() const {
    const std::string key = CaptureKey();
    // Any mark other than CAPTURED counts as not captured.
    return StoredKey<CaptureMark>{key}.Read() == CaptureMark::CAPTURED;
}

}  // namespace game
