// The resource index: a prebuilt list of every folder and asset below the resources root,
// stored as the resource "ResourceDB" (ResourceDB.json). At run time it becomes a folder tree
// and a name-to-item map, so the sprite swap can find where a texture lives.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/device/ResourceItem.h"

namespace game {

class ResourceDB {
public:
    // The resource the index is stored as.
    static constexpr const char* RESOURCE_NAME = "ResourceDB";

    // An empty index.
    ResourceDB();

    // Filled in by the tool that builds the index; the game does not read them.
    int FileCount = 0;
    int FolderCount = 0;
    bool UpdateAutomatically = true;

    // Reads the stored form and rebuilds the tree; nullptr plus a "[ResourceDB]" error line
    // naming the field when the text is malformed.
    static std::unique_ptr<ResourceDB> FromJson(std::string_view text);
    // The stored form: items in list order (one a line), then the counts and the flag.
    std::string ToJson() const;
    // Appends an item to the list; the tree follows at the next OnAfterDeserialize.
    void AddItem(ResourceItem item);
    const std::vector<std::unique_ptr<ResourceItem>>& Items() const { return items; }
    // Rebuilds the folder tree from the list: a folder listed before its contents takes them,
    // the first of two equal names in one folder wins.
    void OnAfterDeserialize();
    const ResourceItem& Root() const { return *root; }

    // The current index: loaded from the resource "ResourceDB" on first use, an empty one when
    // that is missing or malformed.
    static ResourceDB& Instance();
    // Makes index the current one; nullptr forgets it, so the next use loads it again.
    static void SetInstance(std::unique_ptr<ResourceDB> index);
    // The first listed item of that name (folder or asset) of the current index, or nullptr.
    static const ResourceItem* GetAsset(std::string_view aName);
    // The folder at a "/"-separated path of the current index, or nullptr.
    static const ResourceItem* GetFolder(std::string_view aPath);

private:
    const ResourceItem* Lookup(std::string_view aName);

    std::vector<std::unique_ptr<ResourceItem>> items;
    std::optional<std::map<std::string, const ResourceItem*, std::less<>>> dictionary;
    std::unique_ptr<ResourceItem> root;
};

}  // namespace game
