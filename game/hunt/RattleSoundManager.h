// The rattle of a villain icon on the hunt map: each shake plays one of its rattles, picked
// at random, cutting off the one before.
#pragma once

#include <vector>

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class RattleSoundManager : public engine::Behaviour {
public:
    // Rattles picked from: the first ten of RattleSounds.
    static constexpr int RATTLE_CHOICES = 10;

    // Editor-set value: at least ten rattles.
    std::vector<engine::Ref<engine::AudioSource>> RattleSounds;

    // Stops the rattle playing and plays one picked uniformly from the first ten.
    void PlayNewRattleSound();
    engine::AudioSource* CurrentSound() const { return currentSound.Get(); }

private:
    engine::Ref<engine::AudioSource> currentSound;
};

}  // namespace game
