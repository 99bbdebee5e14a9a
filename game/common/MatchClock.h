// The clock of the capture match: seconds left. It outlives the capture scene, so a switch
// between the 3D and the AR arena carries the match over, and a tap on a villain on the hunt
// map starts the next match with a full clock.
#pragma once

namespace game::MatchClock {

// Seconds of a match before the arena's factor.
inline constexpr float MAX_TIME = 72.0f;

// Seconds left in the current match: a full match until the hunt restarts it.
inline float SecondsLeft = MAX_TIME;

// Gives the next match the full time.
inline void Restart() { SecondsLeft = MAX_TIME; }

}  // namespace game::MatchClock
