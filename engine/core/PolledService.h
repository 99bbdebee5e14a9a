// A platform service that finishes work off the main thread (web requests, say) and reports it
// on the main thread: the frame loop polls every live one once a frame, before the tasks
// waiting on it resume. A service is polled from its construction to its destruction, so the
// frame loop needs to know no service by name.
#pragma once

namespace engine {

class PolledService {
public:
    PolledService();
    virtual ~PolledService();
    PolledService(const PolledService&) = delete;
    PolledService& operator=(const PolledService&) = delete;

    // Reports on the main thread what finished since the last call.
    virtual void Update() = 0;

    // Polls every live service, oldest first (the frame loop's step 5).
    static void UpdateAll();
};

}  // namespace engine
