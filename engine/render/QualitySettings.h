// Run-wide picture quality: the master texture limit, the number of times every texture
// loaded from the resources folder is halved (0 full size, 1 half, 2 quarter).
#pragma once

namespace engine {

class QualitySettings {
public:
    static constexpr int MAX_TEXTURE_LIMIT = 2;

    static int MasterTextureLimit();
    // Applies to textures loaded from now on; a value outside 0..2 is refused with an error
    // line and the limit stays as it was.
    static void SetMasterTextureLimit(int limit);

    // How far from the camera shadows are drawn, in world units (150 at first).
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
};

}  // namespace engine
