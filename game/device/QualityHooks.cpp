#include "game/device/QualityHooks.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "game/device/ChangeQuality.h"
#include "game/device/Devices.h"

namespace game {

void InstallQualityHooks() {
    // The limit applies to textures as they are loaded, so it is set before the first swap
    // loads the scene's pictures.
    engine::QualitySettings::SetMasterTextureLimit(K7QGames::Devices::MasterTextureLimit());
    engine::Engine& world = engine::Engine::Current();
    world.SceneLoaded().Subscribe([](engine::Scene&) { ChangeQuality::UpdateSprites(""); });
    ChangeQuality::UpdateSprites("");
}

}  // namespace game
