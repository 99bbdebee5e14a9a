// The device's location service as the game sees it: the player's permission, start and
// stop, the status, and the last fix. Shells install an implementation with
// Services::Set<LocationService>(...); the game reaches it through Location().
#pragma once

namespace engine {

enum class LocationServiceStatus { STOPPED = 0, INITIALIZING = 1, RUNNING = 2, FAILED = 3 };

// One fix. Degrees north and east, metres; Timestamp in seconds since 1970-01-01 of the
// device's clock.
struct LocationInfo {
    float Latitude = 0;
    float Longitude = 0;
    float Altitude = 0;
    float HorizontalAccuracy = 0;
    float VerticalAccuracy = 0;
    double Timestamp = 0;
};

class LocationService {
public:
    virtual ~LocationService() = default;
    // Whether the player allows location access.
    virtual bool IsEnabledByUser() const = 0;
    // Starts delivering fixes (INITIALIZING, then RUNNING or FAILED); does nothing while
    // already starting or running.
    virtual void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) = 0;
    // Stops delivering fixes; the last fix stays readable.
    virtual void Stop() = 0;
    virtual LocationServiceStatus Status() = 0;
    // The latest fix delivered while running (all zero before the first one).
    virtual LocationInfo LastData() = 0;
};

// The installed location service; when none is installed, a simulated one standing still at
// latitude 0, longitude 0 is installed and returned.
LocationService& Location();

}  // namespace engine
