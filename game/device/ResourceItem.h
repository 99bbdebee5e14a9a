// One folder or asset of the resource index: where it lives below the resources root, what
// kind it is and, for folders, its children by name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace game {

class ResourceItem {
public:
    // Kinds of item; as a look-up filter 0 (Any) matches every kind.
    enum class Type : int { Unknown = 0, Any = 0, Folder = 1, Asset = 2 };

    // Splits a file name at its last dot (when the dot is not the first character) into name
    // and extension; a folder starts with no children.
    ResourceItem(std::string_view aFileName, std::string aPath, Type aType,
                 std::string aObjectTypeName);

    const std::string& Name() const { return name; }
    const std::string& Ext() const { return ext; }
    const std::string& Path() const { return path; }
    Type ItemType() const { return type; }
    const std::string& ObjectTypeName() const { return objectTypeName; }
    // The asset type its type name stands for, or nullptr when it names none.
    const std::type_info* ObjectType() const { return objectType; }
    // The containing folder once the index tree is built (nullptr otherwise).
    const ResourceItem* Parent() const { return parent; }

    // Path and name joined by "/" (just the name in the root): what the resources folder
    // loads it by.
    std::string ResourcesPath() const;
    // The item at a "/"-separated path below this folder when it is of that kind (Any: of
    // every kind); nullptr when absent, of another kind, or when this is no folder.
    const ResourceItem* GetChild(std::string_view aPath, Type aResourceType) const;

private:
    friend class ResourceDB;
    // An item as the index stores it, name and extension already apart.
    static ResourceItem Stored(std::string aName, std::string aExt, std::string aPath, Type aType,
                               std::string aObjectTypeName);
    ResourceItem() = default;
    // Finds objectType again from objectTypeName.
    void ResolveType();

    std::string name;
    std::string ext;
    std::string path;
    Type type = Type::Unknown;
    std::string objectTypeName;

    const std::type_info* objectType = nullptr;
    const ResourceItem* parent = nullptr;
    std::optional<std::map<std::string, ResourceItem*, std::less<>>> childs;  // folders only
};

}  // namespace game
