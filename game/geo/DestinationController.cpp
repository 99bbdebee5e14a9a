#include "game/geo/DestinationController.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Locale.h"
#include "engine/platform/LocationService.h"
#include "game/common/GameFlow.h"
#include "game/geo/LatLongConverter.h"

namespace game {

void DestinationController::Start() {
    if (IsDestroyed()) return;
    engine::DontDestroyOnLoad(Owner());
    // The load and the tracking may finish in either order, because UpdateCoordinates looks for a
    // destination again for as long as NearDestiny is empty.
    StartTask(VerifyDestinations());
    StartTracking();
}

void DestinationController::Update() {
    if (IsDestroyed()) return;  // a copy from a reloaded main scene, on its way out
    UpdateCoordinates();
    // Only while no transition runs: the route state stays current during its own exit, and a
    // second request would be queued and enter the hunt twice.
    if (NearDestiny && GameFlow::IsSettledIn(GameStateEnum::TAKE_A_ROUTE) &&
        NearDistance() < NearDestiny->MinimumDistance)
        GameFlow::Request(GameStateEnum::HUNT);
}

engine::TaskHandle DestinationController::RunTask(engine::Task task) {
    return StartTask(std::move(task));
}

bool DestinationController::IsTracking() const {
    return engine::Location().Status() == engine::LocationServiceStatus::RUNNING;
}

// The flag records what is wanted, the service status what is so: Stop is called only on a running
// service and Start only on one that is not running, so repeating a value while the service runs
// does not start it twice.
void DestinationController::SetKeepTracking(bool value) {
    keepTracking = value;
    engine::LocationService& location = engine::Location();
    if (!value) {
        if (location.Status() == engine::LocationServiceStatus::RUNNING) location.Stop();
        return;
    }
    if (location.Status() != engine::LocationServiceStatus::RUNNING)
        location.Start(DESIRED_ACCURACY, UPDATE_DISTANCE);
}

float DestinationController::NearDistance() const {
    if (!NearDestiny) return std::numeric_limits<float>::infinity();
    return GetDistance(NearDestiny->LatLon());
}

float DestinationController::MinimumDistanceToHunt() const {
    return NearDestiny ? NearDestiny->MinimumDistance : 0.0f;
}

float DestinationController::GetDistance(const LatLon& destiny) const {
    // Measured in the destination's own plane, so that a phone in the next zone (or across the
    // equator) is as far from it as it is on the ground.
    return LatLongConverter::Distance(UserPosition, destiny);
}

float DestinationController::GetDistance(const glm::vec2& destiny) const {
    return glm::distance(LatLongConverter::LatLonToXY(UserPosition), destiny);
}

std::shared_ptr<Destination> DestinationController::GetNearest() const {
    return GetNearest(UserPosition);
}

std::shared_ptr<Destination> DestinationController::GetNearest(const LatLon& from) const {
    std::shared_ptr<Destination> nearest;
    float best = std::numeric_limits<float>::max();
    for (const std::shared_ptr<Destination>& destination : Destinations) {
        if (!destination->Active()) continue;
        // The operator's way of making a destination reachable from anywhere.
        if (destination->Latitude == 0.0 && destination->Longitude == 0.0) return destination;
        // Each destination in its own plane: the phone and the destinations may lie in
        // different zones.
        float distance = LatLongConverter::Distance(from, destination->LatLon());
        if (distance < best) {
            best = distance;
            nearest = destination;
            engine::Locale locale = engine::Locale::Named(engine::Device().Locale);
            engine::Debug::Log("New Destination '" + destination->Name + "' found at " +
                               engine::FormatGeneral(distance / 1000.0f, locale) + " km over " +
                               destination->LatLon().ToString() + " with final date " +
                               engine::FormatDateTime(destination->EventFinalDate, locale));
        }
    }
    return nearest;
}

void DestinationController::ChooseNearDestination() {
    UpdateCoordinates();
    NearDestiny = GetNearest(UserPosition);
}

bool DestinationController::VerifyIfHasANearDistance() {
    ChooseNearDestination();
    if (!NearDestiny) return false;
    // The measured distance to 0, 0 would normally be far beyond the minimum, so this case is
    // answered before measuring.
    if (NearDestiny->Latitude == 0.0 && NearDestiny->Longitude == 0.0) return true;
    return NearDistance() < NearDestiny->MinimumDistance;
}

void DestinationController::UpdateCoordinates() {
    if (!engine::Location().IsEnabledByUser()) return;
    if (keepTracking)
        GetCoordinates();
    else
        SetKeepTracking(true);  // restarted on the frame after every stop
    // While the service is not running the position may still be the initial 0, 0, so no
    // destination is chosen from it.
    if (!NearDestiny && IsTracking()) NearDestiny = GetNearest(UserPosition);
}

void DestinationController::GetCoordinates() {
    engine::LocationService& location = engine::Location();
    engine::LocationServiceStatus status = location.Status();
    if (status == engine::LocationServiceStatus::RUNNING) {
        engine::LocationInfo fix = location.LastData();
        // Near the poles the projection gives no number; such a fix would put every distance
        // and every villain beyond reach, so the last good position stays.
        glm::vec2 planar = LatLongConverter::LatLonToXY({fix.Latitude, fix.Longitude});
        if (!std::isfinite(planar.x) || !std::isfinite(planar.y)) {
            std::string where = std::to_string(fix.Latitude) + ", " + std::to_string(fix.Longitude);
            if (where != rejectedFix)
                engine::Debug::LogError("[Location] The fix at " + where +
                                        " cannot be placed on the map; it is ignored.");
            rejectedFix = where;
            return;
        }
        // After a good fix, the same unusable spot is reported again if it comes back.
        rejectedFix.clear();
        UserPosition.Latitude = fix.Latitude;
        UserPosition.Longitude = fix.Longitude;
        Accuracy = {fix.HorizontalAccuracy, fix.VerticalAccuracy};
    } else if (status == engine::LocationServiceStatus::INITIALIZING && maxWaitTime > 0) {
        maxWaitTime -= engine::Time::DeltaTime();
    } else if (maxWaitTime < 1) {
        engine::Debug::Log("Timed out");
        SetKeepTracking(false);
    } else if (status == engine::LocationServiceStatus::FAILED ||
               status == engine::LocationServiceStatus::STOPPED) {
        engine::Debug::Log("Unable to determine device location");
        SetKeepTracking(false);
    }
}

void DestinationController::StartTracking() {
    if (engine::Location().IsEnabledByUser()) {
        engine::Debug::Log("Start tracking User.");
        maxWaitTime = MAX_WAIT_TIME;
        SetKeepTracking(true);
        return;
    }
    engine::Debug::Log("Location input is not enabled by User.");
    StartTask(VerifyGPSToRestart());
}

// Until access is granted UpdateCoordinates returns at once, so this task polls each frame and
// then gives the service its full start-up budget.
engine::Task DestinationController::VerifyGPSToRestart() {
    while (!engine::Location().IsEnabledByUser()) co_await engine::NextFrame{};
    maxWaitTime = MAX_WAIT_TIME;
    SetKeepTracking(true);
}

}  // namespace game
