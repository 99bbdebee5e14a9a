// The game controller's start-up hooks for picture quality: the device's texture limit and
// the sprite swap on every scene load.
#pragma once

namespace game {

// Sets the engine's master texture limit from the device tiers, then swaps the sprites of the
// scene already loaded and of every scene loaded from now on to the device's quality set.
void InstallQualityHooks();

}  // namespace game
