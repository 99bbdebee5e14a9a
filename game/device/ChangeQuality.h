// Sprite quality sets: every 2D picture exists in the sets "1x", "2x" and "4x", in parallel
// folders whose paths differ only in that marker. Once per run the set that suits the screen
// is chosen; after every scene load each loaded sprite is swapped for its twin in that set.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace game {

class ChangeQuality {
public:
    // Swaps the sprites of every loaded sprite renderer, image and button (inactive ones too)
    // for the chosen set's, choosing the set first when needed, then frees unused assets. The
    // argument is not used: the chosen set decides.
    static void UpdateSprites(const std::string& prefix);
    // Chooses the set from the installed device's screen width and density, or takes the one
    // set the platform holds (DeviceInfo::PictureSet).
    static void SetPrefix();
    // The set for a screen: width / 800, times dpi / 100 when the density is reported (above
    // 0); "1x" below 0.96, "2x" below 2.4, else "4x".
    static std::string PrefixFor(int screenWidth, float dpi);
    // The sprite of the same name in the chosen set; the sprite itself when the index does not
    // know its texture or the set has no such sprite; nullptr for nullptr.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::shared_ptr<engine::Sprite>& sprite);

    // The chosen set marker; empty until chosen.
    static const std::string& ResolutionPrefix() { return resolutionPrefix; }
    // Forgets the chosen set, as a new run starts without one.
    static void Reset() { resolutionPrefix.clear(); }

private:
    static inline std::string resolutionPrefix;
};

}  // namespace game
