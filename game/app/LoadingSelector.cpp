/*
 * Shows a randomly picked loading picture and frees the texture of the one it replaces.
 * ChangeImage is also registered by name, so it can be called that way.
 */
#include "game/app/LoadingSelector.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/device/ChangeQuality.h"

namespace game {

LoadingSelector::LoadingSelector() {
    RegisterNamed("ChangeImage", [this] { ChangeImage(); });
}

void LoadingSelector::ChangeImage() {
    if (PossibleSprites.empty() || !Image) {
        engine::Debug::LogError(
            "[LoadingSelector] No loading pictures or no image to show them in; set both.");
        return;
    }
    int index = engine::Random::Range(0, static_cast<int>(PossibleSprites.size()));
    std::shared_ptr<engine::Sprite> previous = Image->GetSprite();
    std::shared_ptr<engine::Sprite> next = ChangeQuality::GetSprite(PossibleSprites[index]);
    // The new sprite is set before the old texture is released. A repeated pick has the same
    // texture, which must stay loaded.
    Image->SetSprite(next);
    // A loading picture fills the screen: only the one shown keeps its pixels in memory.
    if (previous && next && previous->GetTexture() && previous->GetTexture() != next->GetTexture())
        previous->GetTexture()->Release();
}

}  // namespace game
