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
    Image->SetSprite(ChangeQuality::GetSprite(PossibleSprites[index]));
}

}  // namespace game
