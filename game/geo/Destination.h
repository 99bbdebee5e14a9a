// One event destination (a shopping centre): where it is, when its event runs, its pictures
// and map link, and the rules for hunting there. Made by the catalogue from the server's
// records and shared by reference.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/render/Texture.h"
#include "game/geo/LatLon.h"

namespace game {

class Destination {
public:
    std::string ID;
    std::string Name;
    std::string Website;
    // Empty until the picture has been downloaded or read from its local copy.
    std::shared_ptr<engine::Texture> Thumbnail;
    std::string ExternalLink;  // map link the route screen opens
    double Latitude = 0;
    double Longitude = 0;
    std::string Banner;  // banner picture URL
    bool UsePassword = false;
    float MinimumDistance = 0;  // metres around the destination within which the player hunts
    std::vector<glm::vec2> NestPointsLatLon;  // x latitude, y longitude
    std::vector<bool> NestPointsActive;       // one flag per nest point
    // First and last day of the event at midnight; the earliest date-time when unknown.
    engine::LocalDateTime EventInitDate = MinDateTime();
    engine::LocalDateTime EventFinalDate = MinDateTime();

    // The earliest date-time (1 January of year 1, midnight): a date the server did not give.
    static engine::LocalDateTime MinDateTime() { return {1, 1, 1, 0, 0, 0, 0}; }

    // True until the end of the event's last day by the device's clock; an event that has not
    // begun counts as active, one without a final date never does.
    bool Active() const;
    // The position in single precision, flagged active.
    game::LatLon LatLon() const;
    // The nest points as positions, each with its active flag.
    std::vector<game::LatLon> NestPoints() const;
};

}  // namespace game
