// When and where the last villain appeared on the hunt map. The pace rules read it on every
// physics step, so the hunt keeps it in memory and writes it through to the settings store,
// where it lasts from run to run; a write to those keys from elsewhere (a scenario's
// settings, a test) reaches the memory through the store's write observer.
#pragma once

#include <optional>

#include "engine/core/WallClock.h"
#include "game/geo/LatLon.h"

namespace game {

class LastAppearance {
public:
    // The time of the last appearance; none when nothing is stored or the stored text does not
    // read as a date and time (reported once).
    static std::optional<engine::LocalDateTime> Time();
    // The place of the last appearance; latitude 0, longitude 0, inactive when either coordinate
    // is missing or does not read (reported once).
    static LatLon Place();
    // Stores an appearance at that time and place, in the settings keys and forms phones already
    // hold: the time in ISO form, the coordinates in the machine's number form.
    static void Record(const engine::LocalDateTime& when, const LatLon& where);
};

}  // namespace game
