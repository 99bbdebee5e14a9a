// What the phone says about itself: platform, identity, graphics, memory, screen, sensors,
// locale. The shells install one built from a device profile; the desktop default otherwise.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { ANDROID, IPHONE, LINUX_PLAYER };

// How the device reached the internet when the run started.
enum class NetworkReachability { NOT_REACHABLE, VIA_CARRIER_DATA_NETWORK, VIA_LOCAL_AREA_NETWORK };

struct DeviceInfo {
    RuntimePlatform Platform = RuntimePlatform::LINUX_PLAYER;
    std::string UniqueIdentifier = "DESKTOP-0000";
    std::string Model = "Linux desktop";
    std::string GraphicsDeviceName = "Software renderer";
    int SystemMemorySize = 8192;  // megabytes
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    float Dpi = 0;  // 0: not reported
    bool SupportsGyroscope = false;
    int MaxTextureSize = 8192;
    std::string Locale = "pt-BR";
    int FusionProvider = 0;
    NetworkReachability Reachability = NetworkReachability::VIA_LOCAL_AREA_NETWORK;
};

// The installed device information (the desktop default when none was installed).
DeviceInfo& Device();

// The platform's own name: "Android", "iPhone" or "Linux".
const char* PlatformName(RuntimePlatform platform);

}  // namespace engine
