/*
 * Works out whether a destination's event is still on and converts its stored coordinates to
 * positions.
 */
#include "game/geo/Destination.h"

#include <algorithm>

namespace game {

bool Destination::Active() const {
    if (EventFinalDate == MinDateTime()) return false;
    // The final date is midnight at the start of the last day; adding a day keeps 10 May active
    // until 11 May, 00:00.
    constexpr double DAY = 86400.0;
    return engine::Clock().Now().ToSeconds() < EventFinalDate.ToSeconds() + DAY;
}

game::LatLon Destination::LatLon() const {
    return {static_cast<float>(Latitude), static_cast<float>(Longitude)};
}

std::vector<game::LatLon> Destination::NestPoints() const {
    std::vector<game::LatLon> points;
    // A point without a flag, or a flag without a point, is left out.
    size_t count = std::min(NestPointsLatLon.size(), NestPointsActive.size());
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
        points.emplace_back(NestPointsLatLon[i].x, NestPointsLatLon[i].y, NestPointsActive[i]);
    return points;
}

}  // namespace game
