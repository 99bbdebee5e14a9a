/*
 * Holds the reported reachability and aborts the transport's requests when it drops. Both setters
 * end in SetReachability, which remembers the last working kind for SetReachable to restore.
 */
#include "engine/net/Network.h"

#include "engine/core/Services.h"
#include "engine/net/WebTransport.h"

namespace engine {

Network::Network(NetworkReachability initial)
    : current(initial),
      lastReachable(initial == NetworkReachability::NOT_REACHABLE
                        ? NetworkReachability::REACHABLE_VIA_LOCAL_AREA
                        : initial) {}

NetworkReachability Network::Reachability() const { return current.load(); }

bool Network::IsReachable() const { return Reachability() != NetworkReachability::NOT_REACHABLE; }

void Network::SetReachability(NetworkReachability reachability) {
    // The exchange yields the old value, so only the step from reachable to unreachable aborts; a
    // repeated cut does nothing. The new state is already visible while requests are aborted.
    NetworkReachability before = current.exchange(reachability);
    if (reachability != NetworkReachability::NOT_REACHABLE) {
        lastReachable = reachability;
        return;
    }
    if (before != NetworkReachability::NOT_REACHABLE)
        if (WebTransport* transport = Services::Find<WebTransport>())
            transport->AbortHttpRequests(WebTransport::AbortReason::NETWORK_CUT);
}

void Network::SetReachable(bool reachable) {
    SetReachability(reachable ? lastReachable : NetworkReachability::NOT_REACHABLE);
}

Network& NetworkService() { return Services::Get<Network>(); }

}  // namespace engine
