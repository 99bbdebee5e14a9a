/*
 * Checks that LoadingSelector, handed 1x sprites, shows the 4x picture of the same name, and that
 * after each change just one of the three 4x textures still holds its pixels. The fixture writes
 * the pictures and a matching ResourceDB index into a resource folder, installs a phone profile
 * and only then starts an empty scene. Each picture has its own red value, so one pixel tells
 * which file was read.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "engine/math/Random.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/ResourceFolder.h"
#include "engine/render/Resources.h"
#include "game/app/LoadingSelector.h"
#include "game/device/ChangeQuality.h"
#include "game/device/ResourceDB.h"
#include "support/TestWorld.h"

namespace {

using engine::Resources;
using engine::Sprite;
using game::ResourceItem;

// Three loading pictures of one colour each, in the 1x and 4x sets, on a phone that takes 4x.
class LoadingSelectorTest : public testing_support::TestWorld {
protected:
    LoadingSelectorTest() {
        game::ChangeQuality::Reset();
        game::ResourceDB index;
        index.AddItem(ResourceItem("Sprites", "", ResourceItem::Type::Folder, ""));
        for (const char* set : {"1x", "4x"}) {
            const std::string base = std::string("Sprites/") + set;
            index.AddItem(ResourceItem(set, "Sprites", ResourceItem::Type::Folder, ""));
            index.AddItem(ResourceItem("Loading", base, ResourceItem::Type::Folder, ""));
            // The 4x pictures are 12 by 24 and the 1x ones 3 by 6, so a width of 12 is enough to
            // tell which set a shown sprite came from.
            const int width = set == std::string("4x") ? 12 : 3;
            for (const auto& [name, red] : COLOURS) {
                folder.WritePicture(base + "/Loading/" + name + ".png", width, width * 2, red, 9,
                                    9);
                index.AddItem(ResourceItem(name + ".png", base + "/Loading",
                                           ResourceItem::Type::Asset, "engine::Texture"));
            }
        }
        folder.WriteText("ResourceDB.json", index.ToJson());
        auto profile = engine::DeviceProfile::Parse(R"({"screen": [1080, 1920], "dpi": 420})");
        engine::DeviceProfile::Install(*profile.Device);
        StartEmptyScene();
    }
    // The quality choice and the index instance are static state that would outlive the fixture,
    // so both are dropped before another test starts.
    ~LoadingSelectorTest() override {
        game::ChangeQuality::Reset();
        game::ResourceDB::SetInstance(nullptr);
    }

    // This map and the folder are initialised before the constructor body runs, which already
    // writes the pictures from them.
    const std::map<std::string, uint8_t> COLOURS = {
        {"loading_city", 60}, {"loading_hero", 120}, {"loading_villains", 180}};
    testing_support::ResourceFolder folder;
};

TEST_F(LoadingSelectorTest, ShowsTheChosenSetsPictureAndKeepsOnlyItsPixels) {
    engine::GameObject& object = Engine().CreateObject("LoadingImage");
    auto& selector = object.AddComponent<game::LoadingSelector>();
    selector.Image = &object.AddComponent<engine::Image>();
    for (const auto& [name, red] : COLOURS)
        selector.PossibleSprites.push_back(Resources::Load<Sprite>("Sprites/1x/Loading/" + name));
    // Holding all three 4x textures lets the test ask each one whether it is resident, including
    // those not on show.
    std::vector<std::shared_ptr<engine::Texture>> fourX;
    for (const auto& [name, red] : COLOURS)
        fourX.push_back(Resources::Load<engine::Texture>("Sprites/4x/Loading/" + name));

    // The fixed seed makes the twelve picks repeatable, so whether all three pictures turn up does
    // not vary from run to run.
    engine::Random::Seed(3);
    std::set<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        selector.ChangeImage();
        const std::shared_ptr<Sprite>& sprite = selector.Image->GetSprite();
        ASSERT_TRUE(sprite);
        shown.insert(sprite->Name());
        EXPECT_EQ(sprite->GetTexture()->Width(), 12) << "the 4x picture";
        // Drawing it reads its pixels; they are the picture's own, read again when it was
        // released before.
        EXPECT_EQ(std::as_const(*sprite->GetTexture()).Pixels()[0], COLOURS.at(sprite->Name()))
            << i;
        // The pixel read above needs the shown texture's pixels in memory, so a count of 1 means
        // the other two hold none.
        int resident = 0;
        for (auto& texture : fourX) resident += texture->Resident() ? 1 : 0;
        EXPECT_EQ(resident, 1) << "after change " << i;
    }
    EXPECT_EQ(shown.size(), COLOURS.size()) << "every picture comes up";
    EXPECT_TRUE(Log.Errors().empty());
}

}  // namespace
