// The resources folder: assets loaded by their path below the resources root, without the
// file's extension ("Sprites/2x/Icons/tick"). A PNG or JPEG file is one texture and one sprite
// of the same name covering it; a JSON or text file is a text asset. Loaded assets are cached
// and shared; UnloadUnusedAssets frees those nothing else holds any more, and the pixels of
// pictures no one has drawn since it last ran (they are read from the file again when drawn).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/TextAsset.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    // Environment variable naming the resources root when no one has set it.
    static constexpr const char* ENV_VARIABLE = "RAVOK_RESOURCES";

    // The folder paths are resolved in: the one set by SetRoot, else RAVOK_RESOURCES, else the
    // folder "Resources" beside the programs' folder (build/Resources for build/bin/*).
    static std::filesystem::path Root();
    // Resolves paths in that folder from now on and forgets the cached assets (whoever holds
    // one keeps it).
    static void SetRoot(std::filesystem::path root);

    // The asset at that path, or nullptr plus a "[Resources]" line when there is none.
    // T is Texture, Sprite (the sprite of a picture) or TextAsset. Textures are halved as
    // often as the master texture limit says when they are read from disk.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);
    // Every asset of type T (Sprite) at that path: the sprites of the picture there, or of
    // every picture in the folder there and its subfolders, in path order. Empty plus a
    // "[Resources]" line when the path names nothing.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path);
    // Drops cached assets that nothing outside the cache holds and releases the pixels of the
    // held pictures whose pixels were not read since the previous call; returns how many files'
    // assets were dropped.
    static int UnloadUnusedAssets();

    // The type name the resource index records for files with that extension (no dot):
    // "engine::Texture", "engine::TextAsset", or empty for files the folder does not load.
    static std::string_view AssetTypeNameOf(std::string_view extension);
    // The asset type recorded under that name, or nullptr when it names none.
    static const std::type_info* FindAssetType(std::string_view typeName);
};

template <>
std::shared_ptr<Texture> Resources::Load<Texture>(std::string_view path);
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path);
template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view path);
template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view path);

}  // namespace engine
