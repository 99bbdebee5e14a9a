/*
 * Turns the stored JSON index into a list of items, a folder tree over that list and a map by
 * name. Instance loads the text on first use and FromJson checks it field by field, appends the
 * items and then has OnAfterDeserialize link them. The list owns each item on the heap, so the
 * plain pointers in the tree and the map stay valid while the list grows. The map is built at the
 * first look-up by name and then kept, so items belong in the list before that.
 */
#include "game/device/ResourceDB.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"
#include "engine/render/TextAsset.h"

namespace game {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::unique_ptr<ResourceDB>& Current() {
    static std::unique_ptr<ResourceDB> current;
    return current;
}

// Reads one field; false (and the field's name in error) when it has the wrong type.
template <class T>
bool Field(const json& object, const char* key, T& out, bool required, std::string& error,
           const std::string& where) {
    auto found = object.find(key);
    // An absent optional field succeeds and leaves out untouched, so the caller's default stands:
    // without "UpdateAutomatically" the flag remains true.
    if (found == object.end()) {
        if (required) error = where + key + ": missing";
        return !required;
    }
    bool fits;
    if constexpr (std::is_same_v<T, std::string>)
        fits = found->is_string();
    else if constexpr (std::is_same_v<T, bool>)
        fits = found->is_boolean();
    else
        fits = found->is_number_integer();
    if (!fits) {
        error = where + key + ": wrong type";
        return false;
    }
    out = found->get<T>();
    return true;
}

// The ordered kind of JSON object keeps the fields in the order written here; the plain kind would
// sort them by key.
ordered_json Stored(const ResourceItem& item) {
    return ordered_json{{"name", item.Name()},
                        {"ext", item.Ext()},
                        {"path", item.Path()},
                        {"type", static_cast<int>(item.ItemType())},
                        {"objectTypeName", item.ObjectTypeName()}};
}

}  // namespace

// The root is not part of the list, so it is neither stored nor found by name. Its Folder type
// gives it the child map that OnAfterDeserialize relies on.
ResourceDB::ResourceDB()
    : root(std::make_unique<ResourceItem>("", "", ResourceItem::Type::Folder, "")) {}

std::unique_ptr<ResourceDB> ResourceDB::FromJson(std::string_view text) {
    json stored = json::parse(text, nullptr, false);
    std::string error;
    auto index = std::make_unique<ResourceDB>();
    // The order of these checks matters: "items" is looked at only once the value is known to be
    // an object. A failing Field fills error, which ends the chain and is tested at the end.
    if (stored.is_discarded()) {
        error = "not valid JSON";
    } else if (!stored.is_object()) {
        error = "expected an object";
    } else if (!stored.contains("items") || !stored["items"].is_array()) {
        error = "items: expected a list";
    } else if (Field(stored, "m_FileCount", index->FileCount, false, error, "") &&
               Field(stored, "m_FolderCount", index->FolderCount, false, error, "") &&
               Field(stored, "UpdateAutomatically", index->UpdateAutomatically, false, error, "")) {
        const json& list = stored["items"];
        for (size_t i = 0; i < list.size() && error.empty(); ++i) {
            std::string where = "items[" + std::to_string(i) + "].";
            if (!list[i].is_object()) {
                error = "items[" + std::to_string(i) + "]: expected an object";
                break;
            }
            // Declared anew for each item, so an optional field left out reads as empty instead of
            // keeping the previous item's value.
            std::string name, ext, path, typeName;
            int type = 0;
            if (!Field(list[i], "name", name, true, error, where) ||
                !Field(list[i], "ext", ext, false, error, where) ||
                !Field(list[i], "path", path, false, error, where) ||
                !Field(list[i], "type", type, true, error, where) ||
                !Field(list[i], "objectTypeName", typeName, false, error, where))
                break;
            if (type < 0 || type > static_cast<int>(ResourceItem::Type::Asset)) {
                error = where + "type: expected 1 (folder) or 2 (asset)";
                break;
            }
            index->AddItem(ResourceItem::Stored(std::move(name), std::move(ext), std::move(path),
                                                static_cast<ResourceItem::Type>(type),
                                                std::move(typeName)));
        }
    }
    // One bad field refuses the whole index, including the items already read.
    if (!error.empty()) {
        engine::Debug::LogError("[ResourceDB] Index refused: " + error);
        return nullptr;
    }
    index->OnAfterDeserialize();
    return index;
}

std::string ResourceDB::ToJson() const {
    std::string text = "{\n  \"items\": [";
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + Stored(*items[i]).dump();
    text += items.empty() ? "]" : "\n  ]";
    text += ",\n  \"m_FileCount\": " + std::to_string(FileCount);
    text += ",\n  \"m_FolderCount\": " + std::to_string(FolderCount);
    text += ",\n  \"UpdateAutomatically\": " + std::string(UpdateAutomatically ? "true" : "false");
    return text + "\n}\n";
}

void ResourceDB::AddItem(ResourceItem item) {
    items.push_back(std::make_unique<ResourceItem>(std::move(item)));
}

// Works in a single pass: an item at path "UI" looks for the folder "UI" among those already
// linked. If that folder comes later or is absent, the item gets no parent and cannot be reached
// through the tree, but stays in the list and can be found by name. Clearing the root first, and
// giving each folder a new child map on its turn, keeps links of an earlier build out.
void ResourceDB::OnAfterDeserialize() {
    root->childs->clear();
    for (auto& item : items) {
        // An empty path needs its own case, because GetChild would search for a child with an
        // empty name rather than return the root.
        const ResourceItem* parent = item->path.empty()
                                         ? root.get()
                                         : root->GetChild(item->path, ResourceItem::Type::Folder);
        item->parent = nullptr;
        // The parent is one of this index's own items (or its root), so it may be changed.
        auto* folder = const_cast<ResourceItem*>(parent);
        if (folder && !folder->childs->contains(item->name)) {
            folder->childs->emplace(item->name, item.get());
            item->parent = folder;
        }
        if (item->type == ResourceItem::Type::Folder) item->childs.emplace();
        item->ResolveType();
    }
}

ResourceDB& ResourceDB::Instance() {
    std::unique_ptr<ResourceDB>& current = Current();
    if (!current) {
        if (auto stored = engine::Resources::Load<engine::TextAsset>(RESOURCE_NAME))
            current = FromJson(stored->Text);
        // The empty index is kept as the current one, so a failed load is not tried again until
        // SetInstance(nullptr).
        if (!current) current = std::make_unique<ResourceDB>();
    }
    return *current;
}

// Destroys the previous index with its items, so pointers obtained earlier from GetAsset or
// GetFolder must not be used afterwards.
void ResourceDB::SetInstance(std::unique_ptr<ResourceDB> index) { Current() = std::move(index); }

const ResourceItem* ResourceDB::GetAsset(std::string_view aName) {
    return Instance().Lookup(aName);
}

const ResourceItem* ResourceDB::GetFolder(std::string_view aPath) {
    return Instance().Root().GetChild(aPath, ResourceItem::Type::Folder);
}

const ResourceItem* ResourceDB::Lookup(std::string_view aName) {
    if (!dictionary) {
        engine::Debug::Log("Creating Items: " + std::to_string(items.size()));
        dictionary.emplace();
        // emplace does not replace an existing key, which is why the first listed item of a name
        // wins, whatever folder it is in.
        for (auto& item : items) dictionary->emplace(item->name, item.get());
        engine::Debug::Log("Dictionary Items: " + std::to_string(dictionary->size()));
    }
    auto found = dictionary->find(aName);
    return found == dictionary->end() ? nullptr : found->second;
}

}  // namespace game
