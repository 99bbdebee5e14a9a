/*
 * Checks the index of resource files: how one item splits its file name, how a JSON list becomes a
 * tree of folders and assets, and how lookups by path and by bare name work on it. Most tests read
 * the same INDEX text through FromJson and then query the tree from Root, or install the index as
 * the current one and use the static lookups. The current index is static and is loaded from the
 * resources folder on first use when none is set, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include "engine/render/ResourceFolder.h"
#include "engine/render/TextAsset.h"
#include "engine/render/Texture.h"
#include "game/device/ResourceDB.h"
#include "support/TestWorld.h"

namespace {

using game::ResourceDB;
using game::ResourceItem;
using Type = ResourceItem::Type;

TEST(ResourceItemTest, FileNamesSplitAtTheirLastDotUnlessItLeads) {
    struct Case {
        const char* FileName;
        const char* Name;
        const char* Ext;
    };
    // "archive.tar.gz" splits at its last dot into "archive.tar" and "gz". The only dot of
    // ".hidden" is its first character, so the whole stays the name, while ".config.json" has a
    // later dot and does split. A trailing dot is dropped and leaves an empty extension.
    const Case cases[] = {
        {"icon.png", "icon", "png"},
        {".hidden", ".hidden", ""},
        {"archive.tar.gz", "archive.tar", "gz"},
        {"README", "README", ""},
        {"dot.", "dot", ""},
        {".config.json", ".config", "json"},
    };
    for (const Case& c : cases) {
        ResourceItem item(c.FileName, "UI", Type::Asset, "");
        EXPECT_EQ(item.Name(), c.Name) << c.FileName;
        EXPECT_EQ(item.Ext(), c.Ext) << c.FileName;
    }
}

TEST(ResourceItemTest, TheResourcesPathIsPathAndNameWithoutExtension) {
    EXPECT_EQ(ResourceItem("button.png", "UI/2x", Type::Asset, "").ResourcesPath(), "UI/2x/button");
    // An empty path adds no leading slash, so an item at the top has its bare name as its
    // resources path.
    EXPECT_EQ(ResourceItem("ResourceDB.json", "", Type::Asset, "").ResourcesPath(), "ResourceDB");
}

TEST(ResourceItemTest, TypeNamesResolveToTheEngineTypesOrToNothing) {
    EXPECT_EQ(ResourceItem("a.png", "", Type::Asset, "engine::Texture").ObjectType(),
              &typeid(engine::Texture));
    EXPECT_EQ(ResourceItem("a.txt", "", Type::Asset, "engine::TextAsset").ObjectType(),
              &typeid(engine::TextAsset));
    // A type name without a mapping gives a null pointer, which callers have to expect.
    EXPECT_EQ(ResourceItem("a.bin", "", Type::Asset, "Mesh").ObjectType(), nullptr);
}

// An index as the builder writes it, with the awkward cases in it.
constexpr const char* INDEX = R"({
  "items": [
    {"name":"UI","ext":"","path":"","type":1,"objectTypeName":""},
    {"name":"2x","ext":"","path":"UI","type":1,"objectTypeName":""},
    {"name":"button","ext":"png","path":"UI/2x","type":2,"objectTypeName":"engine::Texture"},
    {"name":"button","ext":"jpg","path":"UI/2x","type":2,"objectTypeName":"engine::Texture"},
    {"name":"4x","ext":"","path":"UI","type":1,"objectTypeName":""},
    {"name":"button","ext":"png","path":"UI/4x","type":2,"objectTypeName":"engine::Texture"},
    {"name":"orphan","ext":"png","path":"Late","type":2,"objectTypeName":"engine::Texture"},
    {"name":"Late","ext":"","path":"","type":1,"objectTypeName":""},
    {"name":"icon","ext":"png","path":"","type":2,"objectTypeName":"engine::Texture"}
  ],
  "m_FileCount": 5, "m_FolderCount": 4, "UpdateAutomatically": true
})";

class ResourceDBTest : public ::testing::Test {
protected:
    // Drops the index a test installed or loaded, so the next test starts without one.
    void TearDown() override { ResourceDB::SetInstance(nullptr); }
    testing_support::LogCapture log;
};

TEST_F(ResourceDBTest, TheTreeFollowsTheListFoldersFirstFirstNameWins) {
    auto index = ResourceDB::FromJson(INDEX);
    ASSERT_TRUE(index);
    const ResourceItem& root = index->Root();

    // INDEX lists button.png and button.jpg in UI/2x. Both have the name "button" once the
    // extension is split off, so only the first can be reached by path.
    const ResourceItem* button = root.GetChild("UI/2x/button", Type::Asset);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Ext(), "png") << "the first of two equal names in a folder";
    EXPECT_EQ(button->Parent(), root.GetChild("UI/2x", Type::Folder));
    EXPECT_EQ(root.GetChild("UI/2x", Type::Folder)->Parent(), root.GetChild("UI", Type::Any));
    EXPECT_EQ(root.GetChild("icon", Type::Any)->Parent(), &root);

    // A parent is looked up when the item's turn in the list comes. "orphan" names the folder
    // "Late", which is listed one place after it, so it joins no folder.
    EXPECT_EQ(root.GetChild("Late", Type::Folder)->GetChild("orphan", Type::Any), nullptr)
        << "listed before its folder";
    // Position 6, counted from zero, is "orphan": it stays in the flat list although the tree does
    // not hold it.
    EXPECT_EQ(index->Items()[6]->Parent(), nullptr);
    EXPECT_EQ(index->FileCount, 5);
    EXPECT_EQ(index->FolderCount, 4);
}

TEST_F(ResourceDBTest, GetChildFiltersByKindAndOnlyFoldersHaveChildren) {
    auto index = ResourceDB::FromJson(INDEX);
    const ResourceItem& root = index->Root();
    struct Case {
        const char* Path;
        Type Filter;
        bool Found;
    };
    // The filter applies to the item at the end of the path: "UI/4x/button" is found as an asset
    // although it passes through two folders. A trailing slash is tolerated but a leading one is
    // not, and a path that goes on below the asset "icon" finds nothing.
    const Case cases[] = {
        {"UI", Type::Any, true},
        {"UI", Type::Folder, true},
        {"UI", Type::Asset, false},
        {"UI/4x/button", Type::Any, true},
        {"UI/4x/button", Type::Asset, true},
        {"UI/4x/button", Type::Folder, false},
        {"UI/8x/button", Type::Any, false},
        {"/UI", Type::Any, false},
        {"UI/", Type::Folder, true},
        {"icon/anything", Type::Any, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.GetChild(c.Path, c.Filter) != nullptr, c.Found)
            << c.Path << " filter " << static_cast<int>(c.Filter);
    // Asking an asset for a child gives null, so callers need not check the kind first.
    EXPECT_EQ(root.GetChild("icon", Type::Any)->GetChild("x", Type::Any), nullptr);
}

TEST_F(ResourceDBTest, GetAssetFindsTheFirstListedItemOfANameOnceMapped) {
    ResourceDB::SetInstance(ResourceDB::FromJson(INDEX));
    const ResourceItem* button = ResourceDB::GetAsset("button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ResourcesPath(), "UI/2x/button");
    // Lookup by name uses the flat list, so it also finds the item that has no parent in the tree.
    EXPECT_EQ(ResourceDB::GetAsset("orphan")->ResourcesPath(), "Late/orphan");
    // Despite its name, GetAsset returns folders too.
    EXPECT_EQ(ResourceDB::GetAsset("4x")->ItemType(), Type::Folder);
    // The key is the name without its extension.
    EXPECT_EQ(ResourceDB::GetAsset("button.png"), nullptr);
    // Nine items give seven names because the three called "button" share one entry. Each line
    // appears once after several lookups, so the map is built a single time.
    EXPECT_EQ(log.All(), (std::vector<std::string>{"Creating Items: 9", "Dictionary Items: 7"}));
    // GetFolder takes a path and GetAsset a bare name; both lead to the same item object, not to
    // copies.
    EXPECT_EQ(ResourceDB::GetFolder("UI/4x"), ResourceDB::GetAsset("4x"));
    EXPECT_EQ(ResourceDB::GetFolder("icon"), nullptr);
}

TEST_F(ResourceDBTest, TheStoredFormReadsBackItemForItem) {
    ResourceDB index;
    // The folder goes in before its asset, since an item finds its parent only among those listed
    // earlier.
    index.AddItem(ResourceItem("Sprites", "", Type::Folder, ""));
    index.AddItem(ResourceItem("tick.png", "Sprites", Type::Asset, "engine::Texture"));
    index.FileCount = 1;
    index.FolderCount = 1;
    index.UpdateAutomatically = false;
    auto read = ResourceDB::FromJson(index.ToJson());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Items().size(), 2u);
    const ResourceItem& tick = *read->Items()[1];
    EXPECT_EQ(tick.Name(), "tick");
    EXPECT_EQ(tick.Ext(), "png");
    EXPECT_EQ(tick.Path(), "Sprites");
    EXPECT_EQ(tick.ItemType(), Type::Asset);
    EXPECT_EQ(tick.ObjectTypeName(), "engine::Texture");
    // The parent links are made again from the paths on reading; comparing addresses shows that
    // the tree points at the very items of the list.
    EXPECT_EQ(read->Root().GetChild("Sprites/tick", Type::Asset), &tick);
    EXPECT_FALSE(read->UpdateAutomatically);
    EXPECT_EQ(read->FileCount, 1);
}

TEST_F(ResourceDBTest, MalformedIndexesAreRefusedNamingTheField) {
    struct Case {
        const char* Json;
        const char* Named;
    };
    // The message gives the place of the first bad field, counting from zero: in the third row
    // item 0 is fine and item 1 has text for its type, hence "items[1].type". A type that is a
    // number but no known kind, such as 7, is refused as well.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"m_FileCount": 1})", "items"},
        {R"({"items": [{"name": "a", "type": 2}, {"name": "b", "type": "asset"}]})",
         "items[1].type"},
        {R"({"items": [{"type": 2}]})", "items[0].name"},
        {R"({"items": [{"name": "a", "type": 7}]})", "items[0].type"},
        {R"({"items": [], "m_FolderCount": "many"})", "m_FolderCount"},
    };
    for (const Case& c : cases) {
        // Exactly one line is expected for each row, so the lines of the row before must go.
        log.Clear();
        EXPECT_EQ(ResourceDB::FromJson(c.Json), nullptr) << c.Json;
        ASSERT_EQ(log.Lines().size(), 1u) << c.Json;
        EXPECT_NE(log.Lines()[0].Text.find(std::string("[ResourceDB] Index refused: ") + c.Named),
                  std::string::npos)
            << log.Lines()[0].Text;
    }
}

TEST_F(ResourceDBTest, TheCurrentIndexIsTheResourceDBOfTheResourcesFolder) {
    testing_support::ResourceFolder folder;
    folder.WriteText("ResourceDB.json", INDEX);
    EXPECT_EQ(ResourceDB::GetAsset("icon")->ResourcesPath(), "icon");

    // Clearing the instance makes the next lookup load again, and unloading the unused assets lets
    // that load see the rewritten file instead of the text read before.
    ResourceDB::SetInstance(nullptr);
    engine::Resources::UnloadUnusedAssets();
    folder.WriteText("ResourceDB.json", "{\"items\": 3}");
    EXPECT_EQ(ResourceDB::GetAsset("icon"), nullptr) << "a malformed index reads as empty";
    EXPECT_EQ(log.Count("[ResourceDB] Index refused: items"), 1u);

    ResourceDB::SetInstance(nullptr);
    engine::Resources::UnloadUnusedAssets();
    std::filesystem::remove(folder.Root() / "ResourceDB.json");
    EXPECT_EQ(ResourceDB::GetFolder("UI"), nullptr) << "no index reads as empty";
    // Instance still returns a usable index when nothing could be loaded, so lookups need no check
    // for a missing one.
    EXPECT_EQ(ResourceDB::Instance().Items().size(), 0u);
    EXPECT_TRUE(log.Contains("[Resources] Nothing at \"ResourceDB\""));
}

}  // namespace
