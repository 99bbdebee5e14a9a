// The network service for game-level fixtures. Kept apart from GameWorld.h: engine/net/Network.h
// and engine/platform/DeviceInfo.h both declare an enum named NetworkReachability.
#pragma once

namespace testing_support {

// Installs the network service, reachable or cut.
void InstallNetwork(bool reachable);
// Cuts the installed network or brings it back.
void SetNetworkReachable(bool reachable);

}  // namespace testing_support
