// The device identity for the account suites. Kept apart from the network header:
// engine/platform/DeviceInfo.h and engine/net/Network.h both declare NetworkReachability.
#pragma once

#include <string>

namespace account_test {

// Installs a device (an Android phone) with that unique identifier.
void InstallDevice(const std::string& uniqueIdentifier);

}  // namespace account_test
