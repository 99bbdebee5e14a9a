// The clock of the capture match: seconds left. It outlives the capture scene, so a switch
// between the 3D and the AR arena carries the match over, and a tap on a villain on the hunt
// map starts the next match with a full clock.
#pragma once

namespace game {

struct MatchClock {
    // Seconds of a match before the arena's factor.
    static constexpr float MAX_TIME = 72.0f;

    // Seconds left in the current match: a full match until the hunt restarts it.
    static inline float SecondsLeft = MAX_TIME;

    // Gives the next match the full time.
    static void Restart() { SecondsLeft = MAX_TIME; }
};

}  // namespace game
