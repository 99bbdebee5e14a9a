/*
 * Holds two process-wide values in file-local variables, reached through static accessors. The
 * texture limit is range-checked before it is stored, while the shadow distance is a plain value.
 */
#include "engine/render/QualitySettings.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
int masterTextureLimit = 0;
}

int QualitySettings::MasterTextureLimit() { return masterTextureLimit; }

void QualitySettings::SetMasterTextureLimit(int limit) {
    // Both ends are allowed, so 0, 1 and 2 pass while -1 and 3 are refused.
    if (limit < 0 || limit > MAX_TEXTURE_LIMIT) {
        Debug::LogError("[Quality] Master texture limit " + std::to_string(limit) +
                        " refused: use 0 (full size), 1 (half) or 2 (quarter)");
        return;
    }
    masterTextureLimit = limit;
}

}  // namespace engine

namespace engine {

namespace {
float shadowDistance = 150.0f;
}

float QualitySettings::ShadowDistance() { return shadowDistance; }

void QualitySettings::SetShadowDistance(float distance) { shadowDistance = distance; }

}  // namespace engine
