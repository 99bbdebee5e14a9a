// What the phone says about itself: platform, identity, graphics, memory, screen, sensors,
// locale. The shells install one built from a device profile; the desktop default otherwise.
#pragma once

#include <string>

namespace engine {

// How the device reaches the internet, as the phone reports it (the network service, in
// engine/net, follows it at run time).
enum class NetworkReachability { NOT_REACHABLE, REACHABLE_VIA_CARRIER, REACHABLE_VIA_LOCAL_AREA };

enum class RuntimePlatform { ANDROID, IPHONE, LINUX_PLAYER };

struct DeviceInfo {
    RuntimePlatform Platform = RuntimePlatform::LINUX_PLAYER;
    std::string UniqueIdentifier = "DESKTOP-0000";
    std::string Model = "Linux desktop";
    std::string GraphicsDeviceName = "Software renderer";
    int SystemMemorySize = 8192;  // megabytes
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    float Dpi = 0;  // 0: not reported
    // The one picture set ("1x", "2x") a platform that downloads only its screen's set holds;
    // empty where every set is there and the game chooses by the screen's width and density.
    std::string PictureSet;
    bool SupportsGyroscope = false;
    int MaxTextureSize = 8192;
    std::string Locale = "pt-BR";
    int FusionProvider = 0;
    // The back camera's field of view across the long side of its picture, in degrees.
    float CameraFieldOfView = 62;
    // How the device reached the internet when the run started.
    NetworkReachability Reachability = NetworkReachability::REACHABLE_VIA_LOCAL_AREA;
};

// The installed device information (the desktop default when none was installed).
DeviceInfo& Device();

// The platform's own name: "Android", "iPhone" or "Linux".
const char* PlatformName(RuntimePlatform platform);

}  // namespace engine
