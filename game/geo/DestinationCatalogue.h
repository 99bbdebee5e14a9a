// The destination catalogue: the event destinations as the server lists them (or as the copy
// kept from the last successful load has them), each with its picture, downloaded once and
// then read from a local JPEG copy. The destination controller is the component that holds it
// and runs its frame tasks.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/core/WallClock.h"
#include "game/common/StoredKeys.h"
#include "game/geo/Destination.h"
#include "game/server/ServerRecords.h"

namespace game {

class DestinationCatalogue {
public:
    // Settings key of the last destinations answer that parsed.
    static constexpr const char* DESTINY_JSON_NAME = StoredKeys::DESTINY_JSON_NAME.Name.data();
    // Minimum distance of a destination whose own value does not read as a number, metres.
    static constexpr float DEFAULT_MINIMUM_DISTANCE = 1000;

    // The last parsed server answer.
    DestinyCollection Destinies;
    // The catalogue in the server's order; empty until a load produced destinations.
    std::vector<std::shared_ptr<Destination>> Destinations;
    // True once the catalogue holds at least one destination.
    bool AllowedHunting = false;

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
    // JPEG quality of the local picture copies.
    static constexpr int JPEG_COPY_QUALITY = 75;
    // Downloads the picture into the destination and keeps a JPEG copy of it.
    engine::Task DownloadImages(std::string url, std::shared_ptr<Destination> destination);
    // Loads the picture from the web or from its local copy into the destination's thumbnail;
    // a failure leaves the thumbnail as it was. A picture from the web also gets its local
    // copy, made off the frame loop.
    engine::Task GetAndSetTexture(std::string url, std::shared_ptr<Destination> destination,
                                  bool fromWeb);
    // Waits before the next load pass: while the network is reachable, for the retry delay
    // (below); once it is back after a cut, not at all. Then starts the pass.
    engine::Task VerifyInternetToRestart();

    // The wait after the first pass that found no destinations, seconds; each further one
    // doubles it up to RETRY_MAX_SECONDS, and a network that comes back starts it again. Each
    // wait is a random part of it (from half to all), so phones that lost one server together
    // do not come back to it together.
    static constexpr float RETRY_FIRST_SECONDS = 1;
    static constexpr float RETRY_MAX_SECONDS = 60;

protected:
    DestinationCatalogue() = default;
    ~DestinationCatalogue() = default;
    // Starts a frame task owned by the component that holds the catalogue, so that the load
    // passes and picture downloads end with it.
    virtual engine::TaskHandle RunTask(engine::Task task) = 0;

private:
    // Counts a picture download for as long as it lives.
    struct PictureSlot {
        explicit PictureSlot(int& count) : Count(count) { ++Count; }
        ~PictureSlot() { --Count; }
        PictureSlot(const PictureSlot&) = delete;
        PictureSlot& operator=(const PictureSlot&) = delete;
        int& Count;
    };

    // The retry delay's base and the jitter's numbers, drawn apart from the game's own random
    // numbers and seeded by the device, so that a run retries the same way every time.
    float WaitBeforeRetry();
    float retryDelay = RETRY_FIRST_SECONDS;
    std::optional<std::minstd_rand> jitter;

    int picturesInFlight = 0;
};

}  // namespace game
