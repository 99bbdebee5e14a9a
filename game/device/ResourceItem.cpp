/*
 * Builds index items, either from a file name that is split here or from fields already apart, and
 * finds items below a folder by walking the path one component at a time. Only folders hold a
 * child map, and its absence is what stops a walk at an asset.
 */
#include "game/device/ResourceItem.h"

#include "engine/render/Resources.h"

namespace game {

ResourceItem::ResourceItem(std::string_view aFileName, std::string aPath, Type aType,
                           std::string aObjectTypeName)
    : path(std::move(aPath)), type(aType), objectTypeName(std::move(aObjectTypeName)) {
    size_t dot = aFileName.rfind('.');
    if (dot != std::string_view::npos && dot >= 1) {
        name = aFileName.substr(0, dot);
        ext = aFileName.substr(dot + 1);
    } else {
        name = aFileName;
    }
    ResolveType();
    if (type == Type::Folder) childs.emplace();
}

// Bypasses the splitting constructor, which would cut a stored name such as "hud.icon" down to
// "hud".
ResourceItem ResourceItem::Stored(std::string aName, std::string aExt, std::string aPath,
                                  Type aType, std::string aObjectTypeName) {
    ResourceItem item;
    item.name = std::move(aName);
    item.ext = std::move(aExt);
    item.path = std::move(aPath);
    item.type = aType;
    item.objectTypeName = std::move(aObjectTypeName);
    item.ResolveType();
    if (item.type == Type::Folder) item.childs.emplace();
    return item;
}

void ResourceItem::ResolveType() {
    // The game has no asset types of its own, so the engine's list decides.
    objectType = engine::Resources::FindAssetType(objectTypeName);
}

std::string ResourceItem::ResourcesPath() const { return path.empty() ? name : path + "/" + name; }

const ResourceItem* ResourceItem::GetChild(std::string_view aPath, Type aResourceType) const {
    if (!childs) return nullptr;
    size_t slash = aPath.find('/');
    // "UI/2x/icon" gives "UI" and "2x/icon", and the rest is looked up in the child. A trailing
    // slash is ignored ("UI/" finds "UI"), while a leading one stays part of the name searched
    // for. The kind is checked on the last component only.
    bool split = slash != std::string_view::npos && slash >= 1;
    std::string_view component = split ? aPath.substr(0, slash) : aPath;
    std::string_view rest = split ? aPath.substr(slash + 1) : std::string_view{};
    auto found = childs->find(component);
    if (found == childs->end()) return nullptr;
    const ResourceItem* child = found->second;
    if (!rest.empty()) return child->GetChild(rest, aResourceType);
    if (aResourceType == Type::Any || aResourceType == child->type) return child;
    return nullptr;
}

}  // namespace game
