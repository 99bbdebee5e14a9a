#include "game/hunt/RattleSoundManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace game {

void RattleSoundManager::PlayNewRattleSound() {
    if (currentSound) currentSound->Stop();
    // A shorter list than ten would be read past its end; pick among what there is.
    int choices = std::min(RATTLE_CHOICES, static_cast<int>(RattleSounds.size()));
    if (choices == 0) {
        engine::Debug::LogError("[RattleSoundManager] '" + Name() + "' has no rattles to play.");
        return;
    }
    currentSound = RattleSounds[engine::Random::Range(0, choices)];
    if (currentSound) currentSound->Play();
}

}  // namespace game
