// The device profile of the run: classifies the phone once by its graphics processor (and a
// few models) into a performance tier and a GPU power factor, and picks the master texture
// limit for phones whose graphics processor it does not know.
#pragma once

#include <string>

namespace game::K7QGames {

class Devices {
public:
    // Single-bit values so that tiers combine as a set; All is a marker of its own.
    enum class Tiers : int {
        None = 0,
        Tier1_GalaxyS6 = 1,
        Tier2_GalaxyS7 = 2,
        Tier3_GalaxyS8 = 4,
        Tier4_GalaxyS9 = 8,
        Tier5_GalaxyS10 = 16,
        All = 1024,
    };

    // Tier of the recognised graphics processor; None for an unrecognised one.
    static inline Tiers CurrentTier = Tiers::None;
    // The graphics processor was not recognised.
    static inline bool UnknowDevice = false;

    // Texture quality reduction to apply (0 full size, 1 half, 2 quarter); classifies first
    // when that has not happened yet.
    static int MasterTextureLimit();
    // The GPU power factor, classifying on the first call only.
    static float GetGPUPower();
    // Classifies the installed device by graphics device name, model and memory size.
    static float GetGPUPower_Android();

    // The member name of a tier, as the log lines write it.
    static std::string TierName(Tiers tier);
    // Forgets the classification, as a new run starts without one.
    static void Reset();

private:
    static inline float lastFoundGPUPower = 0;
    static inline int masterTextureLimit = 0;
};

}  // namespace game::K7QGames
