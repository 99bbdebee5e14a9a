// The phone's network reachability as the platform reports it. The device profile gives the
// start value and the shells switch it at run time; cutting it fails web requests at once.
#pragma once

#include <atomic>

#include "engine/core/DeviceInfo.h"

namespace engine {

class Network {
public:
    explicit Network(NetworkReachability initial);

    // What the device reports now. Safe from any thread.
    NetworkReachability Reachability() const;
    // True when the device reports carrier data or a local network. Safe from any thread.
    bool IsReachable() const;

    // Sets the reported reachability; a change to NOT_REACHABLE aborts every http(s) request in
    // flight with a network error. Main thread.
    void SetReachability(NetworkReachability reachability);
    // Cuts the network, or restores the kind of connection it had before the cut (local area if
    // it never had one). Main thread.
    void SetReachable(bool reachable);

private:
    std::atomic<NetworkReachability> current;
    NetworkReachability lastReachable;
};

// The installed network service.
Network& NetworkService();

}  // namespace engine
