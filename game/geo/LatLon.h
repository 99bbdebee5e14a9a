// A geographic position in degrees (single precision) with the validity flag the game
// carries along with it.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/platform/Locale.h"

namespace game {

struct LatLon {
    float Latitude = 0;
    float Longitude = 0;
    bool IsActive = false;

    LatLon() = default;
    LatLon(float latitude, float longitude)
        : Latitude(latitude), Longitude(longitude), IsActive(true) {}
    LatLon(float latitude, float longitude, bool active)
        : Latitude(latitude), Longitude(longitude), IsActive(active) {}

    // "(lat,lon)[True]" in the device's number format, for debug lines.
    std::string ToString() const {
        engine::Locale locale = engine::Locale::Named(engine::Device().Locale);
        return "(" + engine::FormatGeneral(Latitude, locale) + "," +
               engine::FormatGeneral(Longitude, locale) + ")[" + (IsActive ? "True" : "False") +
               "]";
    }
    glm::vec2 ToVector2() const { return {Latitude, Longitude}; }
};

}  // namespace game
