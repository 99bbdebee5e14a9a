// The network service for the geography suites. Kept in its own file: engine/net/Network.h and
// engine/platform/DeviceInfo.h both declare an enum named NetworkReachability, so no file that
// sees a destination (through LatLon.h) can include the network header.
#pragma once

namespace geo_test {

// Installs the network service, reachable or cut.
void InstallNetwork(bool reachable);
// Cuts the installed network or brings it back.
void SetNetworkReachable(bool reachable);

}  // namespace geo_test
