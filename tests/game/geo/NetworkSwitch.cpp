/*
 * Sets up an engine network service that counts as reachable over a local network or not at all,
 * and switches the installed one afterwards.
 */
#include "tests/game/geo/NetworkSwitch.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/net/Network.h"

namespace geo_test {

void InstallNetwork(bool reachable) {
    engine::Services::Set(std::make_unique<engine::Network>(
        reachable ? engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA
                  : engine::NetworkReachability::NOT_REACHABLE));
}

void SetNetworkReachable(bool reachable) { engine::NetworkService().SetReachable(reachable); }

}  // namespace geo_test
