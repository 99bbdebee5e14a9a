// The phone's GPS through the browser's geolocation: Start watches the position, each answer
// becomes a fix with its accuracy; a refusal, a position the browser cannot get, or no answer
// within the time-out makes the service FAILED, as a phone's location service does.
#pragma once

#include "engine/platform/LocationService.h"

namespace shell {

class BrowserLocation : public engine::LocationService {
public:
    // Seconds the browser may take for a fix before the start counts as failed.
    static constexpr int TIMEOUT_SECONDS = 30;

    BrowserLocation();
    ~BrowserLocation() override;

    bool IsEnabledByUser() const override;
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override;
    void Stop() override;
    engine::LocationServiceStatus Status() override { return status; }
    engine::LocationInfo LastData() override { return last; }

    // From the page: a fix, or the geolocation error code (1 refused, 2 unavailable,
    // 3 time-out).
    void OnFix(const engine::LocationInfo& fix);
    void OnError(int code);

    // The one instance the page's callbacks reach.
    static BrowserLocation* Current();

private:
    engine::LocationServiceStatus status = engine::LocationServiceStatus::STOPPED;
    engine::LocationInfo last;
    bool refused = false;
};

}  // namespace shell
