// What the game keeps in memory for one run only (from the start of the game until it quits):
// a new start forgets it, as a phone does when the app is closed and opened again. Every front
// end calls ResetRun before the start-up scene loads; test worlds call it for each test.
#pragma once

namespace game {

// Forgets every value that lives for one run: the capture match's counts and clock, the hunt's
// villains, the photo mode's once-per-run offers and hints, the device tier and the sprite set.
void ResetRun();

}  // namespace game
