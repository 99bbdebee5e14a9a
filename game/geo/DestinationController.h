// The destination catalogue and the player's whereabouts: loads the event destinations from
// the server (or the copy kept from the last successful load) with their pictures, keeps the
// location service running, and chooses the destination near the player. One instance for
// the whole run; its object survives scene loads.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/core/WallClock.h"
#include "game/common/IController.h"
#include "game/common/StoredKeys.h"
#include "game/geo/Destination.h"
#include "game/geo/LatLon.h"
#include "game/server/ServerRecords.h"

namespace game {

class DestinationController : public IController<DestinationController> {
public:
    // Settings key of the last destinations answer that parsed.
    static constexpr const char* DESTINY_JSON_NAME = StoredKeys::DESTINY_JSON_NAME;
    // Seconds the location service has to start delivering fixes before it is restarted.
    static constexpr float MAX_WAIT_TIME = 20;
    // What the location service is asked for, in metres.
    static constexpr float DESIRED_ACCURACY = 2.5f;
    static constexpr float UPDATE_DISTANCE = 2;
    // Minimum distance of a destination whose own value does not read as a number, metres.
    static constexpr float DEFAULT_MINIMUM_DISTANCE = 1000;

    // The last parsed server answer.
    DestinyCollection Destinies;
    // The catalogue in the server's order; empty until a load produced destinations.
    std::vector<std::shared_ptr<Destination>> Destinations;
    // The destination chosen as near; empty until one has been chosen.
    std::shared_ptr<Destination> NearDestiny;
    // The player's last known position (0, 0 before the first fix).
    LatLon UserPosition{0, 0};
    // Horizontal (x) and vertical (y) accuracy of the last fix, metres.
    glm::vec2 Accuracy{0, 0};
    // True once the catalogue holds at least one destination.
    bool AllowedHunting = false;

    void Start() override;
    void Update() override;

    // --- Catalogue ---

    // One load pass: the server's answer, else the kept copy; then the pictures. Without
    // destinations it waits for the network and tries again.
    engine::Task VerifyDestinations();
    // Rebuilds Destinations from Destinies and starts fetching each picture, from the web
    // (keeping a local copy) or from the local copy.
    void TransformDestiniesInDestinations(bool fromWeb);
    // A day/month/year text at midnight; the earliest date-time when it is empty, not three
    // whole numbers or names no calendar day.
    static engine::LocalDateTime TreatDate(std::string_view date);
    // The folder of the local picture copies inside the persistent data folder.
    static std::string GetImagesPath();
    // The local copy's path for a picture URL ("" when the URL names no picture file): the
    // picture's own name, a digest of the whole URL and ".jpg". The name is always one plain
    // file inside the images folder.
    static std::string GetFileName(std::string_view url);
    // The path earlier versions kept the copy under: the picture's own name and "jpg" only,
    // shared by two URLs that end in the same name. Read when GetFileName's file is absent.
    static std::string GetLegacyFileName(std::string_view url);
    // Raised with the file of every picture copy written to the images folder (for traces).
    static inline engine::Event<const std::string&> PictureCached;
    // Downloads the picture into the destination and keeps a JPEG copy of it.
    engine::Task DownloadImages(std::string url, std::shared_ptr<Destination> destination);
    // Loads the picture from the web or from its local copy into the destination's thumbnail;
    // a failure leaves the thumbnail as it was.
    engine::Task GetAndSetTexture(std::string url, std::shared_ptr<Destination> destination,
                                  bool fromWeb);
    // Waits until the network is reachable, then starts a new load pass.
    engine::Task VerifyInternetToRestart();

    // --- Tracking ---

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

private:
    // Counts a picture download for as long as it lives.
    struct PictureSlot {
        explicit PictureSlot(int& count) : Count(count) { ++Count; }
        ~PictureSlot() { --Count; }
        PictureSlot(const PictureSlot&) = delete;
        PictureSlot& operator=(const PictureSlot&) = delete;
        int& Count;
    };

    void GetCoordinates();
    void StartTracking();

    bool keepTracking = false;
    float maxWaitTime = 0;
    // The last fix refused for a position off the projection, so it is reported once.
    std::string rejectedFix;
    int picturesInFlight = 0;
};

}  // namespace game
