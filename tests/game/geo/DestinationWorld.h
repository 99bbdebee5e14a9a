// A fixture for the destination controller: the game's data folder, settings and device, a
// simulated location service, the network (cut unless a suite says otherwise) and a
// controller on a scene of its own.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/net/Network.h"
#include "engine/platform/LocationSimulator.h"
#include "game/geo/DestinationController.h"
#include "game/geo/LatLongConverter.h"
#include "support/GameWorld.h"

namespace geo_test {

// The longitude east of the destination at which the planar distance first reaches metres.
// Eastings have a resolution of centimetres in single precision, northings only of half metres.
inline float LongitudeAtDistance(const game::LatLon& destination, float metres) {
    glm::vec2 target = game::LatLongConverter::LatLonToXY(destination);
    float longitude = destination.Longitude;
    while (glm::distance(
               game::LatLongConverter::LatLonToXY(game::LatLon(destination.Latitude, longitude)),
               target) < metres)
        longitude = std::nextafter(longitude, 180.0f);
    return longitude;
}

class DestinationWorld : public testing_support::GameWorld {
protected:
    void SetUp() override {
        // Offline unless a test brings the network: the catalogue says so each time it asks.
        engine::NetworkService().SetReachable(false);
        Log.Expect("Error downloading: network not reachable");
        Location =
            &static_cast<engine::LocationSimulator&>(engine::Services::Set<engine::LocationService>(
                std::make_unique<engine::LocationSimulator>()));
        engine::Clock().Set({2026, 12, 20, 10, 0, 0, 0});
    }

    // Loads a scene holding only the controller and runs its first frame.
    void StartController() {
        int index = Engine().Scenes().Add("Destinations", [](engine::Scene& scene) {
            scene.CreateObject("DestinationController").AddComponent<game::DestinationController>();
        });
        Engine().Start(index);
        StepFrames(1);
        ASSERT_TRUE(game::DestinationController::Instance);
    }

    game::DestinationController& Destinations() { return *game::DestinationController::Instance; }

    // A destination of the catalogue, active until the end of 2026 unless said otherwise.
    static std::shared_ptr<game::Destination> Make(const std::string& name, double latitude,
                                                   double longitude, float minimumDistance = 1000,
                                                   bool active = true) {
        auto destination = std::make_shared<game::Destination>();
        destination->ID = name;
        destination->Name = name;
        destination->Latitude = latitude;
        destination->Longitude = longitude;
        destination->MinimumDistance = minimumDistance;
        destination->EventInitDate = {2026, 12, 1, 0, 0, 0, 0};
        destination->EventFinalDate = active ? engine::LocalDateTime{2026, 12, 31, 0, 0, 0, 0}
                                             : engine::LocalDateTime{2026, 12, 19, 0, 0, 0, 0};
        return destination;
    }

    engine::LocationSimulator* Location = nullptr;
};

}  // namespace geo_test
