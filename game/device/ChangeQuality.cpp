/*
 * Replaces the sprites of the loaded scene with their namesakes from one chosen set. UpdateSprites
 * walks the components and passes their sprites through Swap to GetSprite, which finds the texture
 * in the resource index, rewrites the set marker in its path and loads what lies there. The chosen
 * marker is shared static state, filled by SetPrefix at first need and kept until Reset. A sprite
 * without a match stays as it is, so a swap does not empty a slot.
 */
#include "game/device/ChangeQuality.h"

#include <cstdio>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/device/ResourceDB.h"

namespace game {

namespace {

const char* const MARKERS[] = {"1x", "2x", "4x"};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text. Replacing "2x" by "2x" would otherwise find the
    // same spot again and not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void Swap(std::shared_ptr<engine::Sprite>& sprite) {
    if (sprite) sprite = ChangeQuality::GetSprite(sprite);
}

}  // namespace

void ChangeQuality::UpdateSprites(const std::string& /*prefix*/) {
    if (resolutionPrefix.empty()) SetPrefix();
    engine::Debug::Log("Rember to UPDATE ResourceDB file!");
    engine::Debug::Log("Changing quality to: " + resolutionPrefix);

    engine::Engine& world = engine::Engine::Current();
    for (auto* renderer : world.FindObjectsOfType<engine::SpriteRenderer>(true)) {
        std::shared_ptr<engine::Sprite> sprite = renderer->GetSprite();
        Swap(sprite);
        renderer->SetSprite(std::move(sprite));
    }
    for (auto* image : world.FindObjectsOfType<engine::Image>(true)) {
        std::shared_ptr<engine::Sprite> sprite = image->GetSprite();
        Swap(sprite);
        image->SetSprite(std::move(sprite));
    }
    for (auto* button : world.FindObjectsOfType<engine::Button>(true)) {
        // The selected state keeps its sprite.
        engine::SpriteState state = button->GetSpriteState();
        Swap(state.HighlightedSprite);
        Swap(state.PressedSprite);
        Swap(state.DisabledSprite);
        // The swaps above changed a local copy, so the button gets its new sprites only with this
        // call.
        button->SetSpriteState(std::move(state));
    }
    // Runs after the loops because until then the components still hold the old sprites.
    engine::Resources::UnloadUnusedAssets();
}

std::string ChangeQuality::PrefixFor(int screenWidth, float dpi) {
    // a = width / 800 (x dpi / 100), compared as width (x dpi) against the boundaries scaled
    // the same way, so that the exact boundaries 0.96 and 2.4 fall where they should.
    double scaled = screenWidth;
    double scale = 800;
    if (dpi > 0) {
        scaled *= dpi;
        scale *= 100;
    }
    // Worked without a density, a width of 1080 lies between 768 and 1920 and gives "2x"; at 420
    // dpi it becomes 453600 against 76800 and 192000 and gives "4x". A value exactly on a boundary
    // takes the higher set, so 768 without a density gives "2x".
    if (scaled < 0.96 * scale) return "1x";
    if (scaled < 2.4 * scale) return "2x";
    return "4x";
}

void ChangeQuality::SetPrefix() {
    const engine::DeviceInfo& device = engine::Device();
    // A platform that holds only its screen's set (the browser) has chosen already.
    resolutionPrefix =
        device.PictureSet.empty() ? PrefixFor(device.ScreenWidth, device.Dpi) : device.PictureSet;
    char dpi[32];
    std::snprintf(dpi, sizeof dpi, "%g", static_cast<double>(device.Dpi));
    engine::Debug::Log("[RS] Screen width " + std::to_string(device.ScreenWidth) + " px, density " +
                       dpi + " dpi, max texture size " + std::to_string(device.MaxTextureSize) +
                       ": sprite set " + resolutionPrefix);
}

std::shared_ptr<engine::Sprite> ChangeQuality::GetSprite(
    const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return nullptr;
    // Without a chosen set the markers would be replaced by nothing.
    if (resolutionPrefix.empty()) SetPrefix();
    const std::string textureName = sprite->GetTexture() ? sprite->GetTexture()->Name : "";
    const ResourceItem* item = ResourceDB::GetAsset(textureName);
    if (!item) {
        const engine::Scene* scene = engine::Engine::Current().ActiveScene();
        engine::Debug::Log("Null Sprite: " + textureName + ", " + sprite->Name() +
                           ", ScenePath: " + (scene ? scene->Name() : ""));
        return sprite;
    }
    std::string path = item->ResourcesPath();
    // It does not matter which set the indexed item belongs to, since all three markers are
    // rewritten: with "4x" chosen, a folder "2x" becomes "4x", and the last pass replaces "4x" by
    // itself.
    for (const char* marker : MARKERS) ReplaceAll(path, marker, resolutionPrefix);
    // The path can yield several sprites, so the name decides, and the first equal one wins.
    for (auto& candidate : engine::Resources::LoadAll<engine::Sprite>(path))
        if (candidate->Name() == sprite->Name()) return candidate;
    return sprite;
}

}  // namespace game
