// The player's whereabouts over the destination catalogue: loads the catalogue (its own file
// says how), keeps the location service running and chooses the destination near the player.
// One instance for the whole run; its object survives scene loads.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "game/common/IController.h"
#include "game/geo/Destination.h"
#include "game/geo/DestinationCatalogue.h"
#include "game/geo/LatLon.h"

namespace game {

class DestinationController : public IController<DestinationController>,
                              public DestinationCatalogue {
public:
    // Seconds the location service has to start delivering fixes before it is restarted.
    static constexpr float MAX_WAIT_TIME = 20;
    // What the location service is asked for, in metres.
    static constexpr float DESIRED_ACCURACY = 2.5f;
    static constexpr float UPDATE_DISTANCE = 2;

    // The destination chosen as near; empty until one has been chosen.
    std::shared_ptr<Destination> NearDestiny;
    // The player's last known position (0, 0 before the first fix).
    LatLon UserPosition{0, 0};
    // Horizontal (x) and vertical (y) accuracy of the last fix, metres.
    glm::vec2 Accuracy{0, 0};

    void Start() override;
    void Update() override;

    // True while the location service delivers fixes.
    bool IsTracking() const;
    bool KeepTracking() const { return keepTracking; }
    // Starts (true) or stops (false) the location service.
    void SetKeepTracking(bool value);
    // Metres from the player to the near destination; infinite when there is none.
    float NearDistance() const;
    // The near destination's minimum distance; 0 when there is none.
    float MinimumDistanceToHunt() const;

    // Planar distances from the player, metres: to a position, or to a point already projected.
    float GetDistance(const LatLon& destiny) const;
    float GetDistance(const glm::vec2& destiny) const;
    // The nearest active destination: one at latitude 0, longitude 0 counts as near from
    // anywhere; on a tie the earlier one wins. Empty when no destination is active.
    std::shared_ptr<Destination> GetNearest() const;
    std::shared_ptr<Destination> GetNearest(const LatLon& from) const;
    // Refreshes the position and chooses the near destination anew, for where the player is
    // now (it may be empty then).
    void ChooseNearDestination();
    // Chooses the near destination anew and tells whether the player may hunt there now.
    bool VerifyIfHasANearDistance();
    // One tracking step: reads the fix, counts down the start-up budget, restarts the service.
    void UpdateCoordinates();
    // Waits until the player allows location access, then starts tracking.
    engine::Task VerifyGPSToRestart();

protected:
    engine::TaskHandle RunTask(engine::Task task) override;

private:
    void GetCoordinates();
    void StartTracking();

    bool keepTracking = false;
    float maxWaitTime = 0;
    // The last fix refused for a position off the projection, so it is reported once.
    std::string rejectedFix;
};

}  // namespace game
