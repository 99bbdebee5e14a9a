/*
 * Checks that a device's screen picks one of three picture sets and that sprites in loaded scenes
 * are swapped for their twins in that set. The fixture writes small one-colour pictures and their
 * index into a resource folder, so a sprite's first pixel tells which set it came from. Tests
 * install a device profile, let ChangeQuality choose, then compare sprites, sizes and log lines.
 * The choice, the device classification, the index and the texture limit are static state that
 * outlives a test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceProfile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ResourceFolder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/device/ChangeQuality.h"
#include "game/device/Devices.h"
#include "game/device/QualityHooks.h"
#include "game/device/ResourceDB.h"
#include "support/TestWorld.h"

namespace {

using engine::Resources;
using engine::Sprite;
using game::ChangeQuality;
using game::ResourceItem;

// Size and colour both differ per set, but a texture limit shrinks the size, so only the colour
// identifies a set reliably.
struct SpriteSet {
    const char* Marker;
    int Width;
    uint8_t Red, Green, Blue;  // tells the sets apart whatever the texture limit
};
const SpriteSet SETS[] = {{"1x", 4, 255, 0, 0}, {"2x", 8, 0, 255, 0}, {"4x", 16, 0, 0, 255}};

// Three sets of the same pictures, one colour and size per set, and their index.
class ChangeQualityTest : public testing_support::TestWorld {
protected:
    // The index has to mirror the files: each folder and picture gets an entry beside the PNG
    // written for it. The Pack folder carries the marker in its own name, so a path such as
    // Sprites/1x/Pack1x/star holds it twice and its twin is Sprites/4x/Pack4x/star.
    ChangeQualityTest() {
        ResetRun();
        game::ResourceDB index;
        index.AddItem(ResourceItem("Sprites", "", ResourceItem::Type::Folder, ""));
        for (const SpriteSet& set : SETS) {
            std::string base = std::string("Sprites/") + set.Marker;
            index.AddItem(ResourceItem(set.Marker, "Sprites", ResourceItem::Type::Folder, ""));
            const std::pair<std::string, std::vector<std::string>> folders[] = {
                {"Icons", {"error", "tick"}},
                {"Buttons", {"chosen", "hover", "off", "press"}},
                {std::string("Pack") + set.Marker, {"star"}},
            };
            for (const auto& [name, pictures] : folders) {
                index.AddItem(ResourceItem(name, base, ResourceItem::Type::Folder, ""));
                for (const std::string& picture : pictures) {
                    folder.WritePicture(base + "/" + name + "/" + picture + ".png", set.Width,
                                        set.Width, set.Red, set.Green, set.Blue);
                    index.AddItem(ResourceItem(picture + ".png", base + "/" + name,
                                               ResourceItem::Type::Asset, "engine::Texture"));
                }
            }
        }
        folder.WriteText("ResourceDB.json", index.ToJson());
    }
    ~ChangeQualityTest() override { ResetRun(); }

    // Clears what an earlier test may have left: a chosen set would be kept, a classified device
    // would keep its limit, and a texture limit above 0 would shrink the pictures whose widths are
    // compared.
    static void ResetRun() {
        ChangeQuality::Reset();
        game::K7QGames::Devices::Reset();
        game::ResourceDB::SetInstance(nullptr);
        engine::QualitySettings::SetMasterTextureLimit(0);
    }
    static void UseProfile(const std::string& json) {
        // ASSERT_TRUE leaves only this helper, not the calling test; after a parse error the test
        // goes on with the device it had before.
        auto profile = engine::DeviceProfile::Parse(json);
        ASSERT_TRUE(profile) << profile.Error;
        engine::DeviceProfile::Install(*profile.Device);
    }
    // The set a sprite's pixels come from.
    static std::string SetOf(const std::shared_ptr<Sprite>& sprite) {
        // One pixel is enough because each picture is a single colour, which also survives
        // halving. The sprite must not be null and its texture must hold pixels.
        const uint8_t* p = sprite->GetTexture()->Pixels().data();
        for (const SpriteSet& set : SETS)
            if (p[0] == set.Red && p[1] == set.Green && p[2] == set.Blue) return set.Marker;
        return "?";
    }

    testing_support::ResourceFolder folder;
};

TEST_F(ChangeQualityTest, TheSetFollowsScreenWidthAndReportedDensity) {
    struct Case {
        int Width;
        float Dpi;
        const char* Marker;
    };
    // Pairs sit on both sides of each border. Without a density, 767 gives 1x and 768 gives 2x,
    // 1919 gives 2x and 1920 gives 4x. A reported density shifts the borders: 1080 px is 2x at
    // density 0 but 4x at 420, and 480 px at 160 already reaches 2x.
    const Case cases[] = {
        {1080, 420, "4x"}, {720, 0, "1x"},   {1080, 0, "2x"},  {480, 160, "2x"},
        {479, 160, "1x"},  {1920, 0, "4x"},  {1919, 0, "2x"},  {768, 0, "2x"},
        {767, 0, "1x"},    {800, 300, "4x"}, {800, 239, "2x"}, {320, 120, "1x"},
    };
    for (const Case& c : cases) {
        // Without this reset the set chosen for the first case would be kept for all the others.
        ChangeQuality::Reset();
        UseProfile("{\"screen\": [" + std::to_string(c.Width) +
                   ", 1920], \"dpi\": " + std::to_string(c.Dpi) + "}");
        ChangeQuality::SetPrefix();
        EXPECT_EQ(ChangeQuality::ResolutionPrefix(), c.Marker)
            << c.Width << " px, " << c.Dpi << " dpi";
    }
}

TEST_F(ChangeQualityTest, APlatformHoldingOneSetGetsThatSetWhateverItsScreen) {
    engine::DeviceInfo phone;
    phone.ScreenWidth = 1080;
    phone.Dpi = 420;  // "4x" by width and density
    phone.PictureSet = "2x";
    engine::DeviceProfile::Install(phone);
    ChangeQuality::SetPrefix();
    EXPECT_EQ(ChangeQuality::ResolutionPrefix(), "2x");
}

TEST_F(ChangeQualityTest, TheSetIsChosenOnceAndLoggedWithTheScreen) {
    StartEmptyScene();
    UseProfile(R"({"screen": [720, 1280], "max_texture_size": 4096})");
    // The argument does not decide the set: "4x" is passed, yet the 720 px screen without density
    // gives 1x.
    ChangeQuality::UpdateSprites("4x");
    UseProfile(R"({"screen": [1080, 1920], "dpi": 420})");
    // The second profile would give 4x by itself, but the earlier choice stands. So the screen
    // line is logged once, while the two lines of the update itself appear once per call.
    ChangeQuality::UpdateSprites("");
    EXPECT_EQ(ChangeQuality::ResolutionPrefix(), "1x");
    EXPECT_EQ(
        Log.Count("[RS] Screen width 720 px, density 0 dpi, max texture size 4096: sprite set 1x"),
        1u);
    EXPECT_EQ(Log.Count("Rember to UPDATE ResourceDB file!"), 2u);
    EXPECT_EQ(Log.Count("Changing quality to: 1x"), 2u);
}

TEST_F(ChangeQualityTest, RenderersImagesAndButtonsOfTheLoadedScenesTakeTheChosenSet) {
    engine::Scene& scene = StartEmptyScene("Arena");
    UseProfile(R"({"screen": [1080, 1920], "dpi": 420})");
    // Built in memory instead of loaded from the resource folder, so it has no twin in another
    // set: the update must log it and leave it in place.
    auto stray = std::make_shared<Sprite>("shard", std::make_shared<engine::Texture>("stray", 2, 2),
                                          engine::Rect{0, 0, 2, 2});
    // The inner block ends the local hold on the 1x sprite, leaving this weak pointer to watch the
    // texture. Once the renderer takes the 4x sprite, nothing in the test keeps the old one alive,
    // so it can be unloaded; a strong pointer kept here would make the expiry check fail.
    std::weak_ptr<engine::Texture> oneXTick;
    std::shared_ptr<Sprite> chosen = Resources::Load<Sprite>("Sprites/1x/Buttons/chosen");
    {
        auto tick = Resources::Load<Sprite>("Sprites/1x/Icons/tick");
        oneXTick = tick->GetTexture();
        scene.CreateObject("Renderer").AddComponent<engine::SpriteRenderer>().SetSprite(tick);
    }
    engine::GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.AddChild("Icon").AddComponent<engine::Image>().SetSprite(
        Resources::Load<Sprite>("Sprites/1x/Icons/error"));
    engine::GameObject& buttonObject = scene.CreateObject("Button");
    auto& button = buttonObject.AddComponent<engine::Button>();
    // The order of the values matters: highlighted, pressed, selected, disabled. The third is the
    // one expected to stay in 1x, and it is held in a local pointer so the same object can be
    // compared afterwards.
    button.SetSpriteState({Resources::Load<Sprite>("Sprites/1x/Buttons/hover"),
                           Resources::Load<Sprite>("Sprites/1x/Buttons/press"), chosen,
                           Resources::Load<Sprite>("Sprites/1x/Buttons/off")});
    auto& star = scene.CreateObject("Star").AddComponent<engine::Image>();
    star.SetSprite(Resources::Load<Sprite>("Sprites/1x/Pack1x/star"));
    auto& strayRenderer = scene.CreateObject("Stray").AddComponent<engine::SpriteRenderer>();
    strayRenderer.SetSprite(stray);
    auto& empty = scene.CreateObject("Empty").AddComponent<engine::Image>();

    ChangeQuality::UpdateSprites("");

    // The renderer's object was the first created in the scene, hence root 0; a new object created
    // before it would break this lookup.
    auto* renderer = scene.Roots()[0]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->GetSprite(), Resources::Load<Sprite>("Sprites/4x/Icons/tick"));
    EXPECT_EQ(renderer->GetSprite()->GetTexture()->Width(), 16);
    EXPECT_EQ(SetOf(hidden.Children()[0]->GetComponent<engine::Image>()->GetSprite()), "4x")
        << "inactive objects too";
    const engine::SpriteState& state = button.GetSpriteState();
    EXPECT_EQ(SetOf(state.HighlightedSprite), "4x");
    EXPECT_EQ(SetOf(state.PressedSprite), "4x");
    EXPECT_EQ(SetOf(state.DisabledSprite), "4x");
    EXPECT_EQ(state.SelectedSprite, chosen) << "the selected sprite is never swapped";
    EXPECT_EQ(SetOf(star.GetSprite()), "4x") << "a marker in a folder name is replaced too";
    EXPECT_EQ(star.GetSprite()->Name(), "star");
    EXPECT_EQ(strayRenderer.GetSprite(), stray);
    // Exactly one line: the stray sprite is reported, while the Image that has no sprite at all
    // adds none.
    EXPECT_EQ(Log.Count("Null Sprite: "), 1u);
    EXPECT_TRUE(Log.Contains("Null Sprite: stray, shard, ScenePath: Arena"));
    EXPECT_EQ(empty.GetSprite(), nullptr);
    EXPECT_TRUE(oneXTick.expired()) << "assets no longer used are unloaded after the swap";
}

TEST_F(ChangeQualityTest, ASpriteWithoutATwinInTheSetKeepsItsSprite) {
    StartEmptyScene();
    UseProfile(R"({"screen": [1080, 1920], "dpi": 420})");
    // Only the file goes; the index still lists it. The twin therefore fails at loading, and
    // GetSprite has to hand back the very sprite it was given.
    std::filesystem::remove(folder.Root() / "Sprites/4x/Icons/error.png");
    auto error = Resources::Load<Sprite>("Sprites/1x/Icons/error");
    EXPECT_EQ(ChangeQuality::GetSprite(error), error);
    EXPECT_TRUE(Log.Contains("Nothing at \"Sprites/4x/Icons/error\""));
    EXPECT_EQ(ChangeQuality::GetSprite(nullptr), nullptr);
}

// A profile and the set, texture limit and picture size its scenes show.
struct ProfileCase {
    // Limit counts halvings of the texture: a 1x picture 4 pixels wide is 2 wide at limit 1, and a
    // 4x one stays 16 at limit 0.
    const char* Profile;
    const char* Marker;
    int Limit;
    int Width;
};
// Test names show the picture set, not the case's bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.Marker; }

class QualityOnSceneLoadTest : public ChangeQualityTest,
                               public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(QualityOnSceneLoadTest, ALoadedSceneShowsTheSetOfTheDevice) {
    UseProfile(GetParam().Profile);
    Engine().Scenes().Add("Boot", [](engine::Scene&) {});
    // Both objects start with 2x sprites, a set neither profile expects, so the checks can pass
    // only if loading the scene really swaps them.
    Engine().Scenes().Add("Hall", [](engine::Scene& scene) {
        scene.CreateObject("Logo").AddComponent<engine::Image>().SetSprite(
            Resources::Load<Sprite>("Sprites/2x/Icons/tick"));
        engine::GameObject& banner = scene.CreateObject("Banner");
        banner.SetActive(false);
        banner.AddComponent<engine::SpriteRenderer>().SetSprite(
            Resources::Load<Sprite>("Sprites/2x/Icons/error"));
    });
    Engine().Start(0);
    // Installed after the engine starts in Boot and before Hall is loaded: the texture limit is
    // already in force here, and the sprites follow when Hall loads.
    game::InstallQualityHooks();
    EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), GetParam().Limit);

    Engine().LoadScene("Hall");
    StepFrames(1);
    auto logo = Engine().FindObjectOfType<engine::Image>()->GetSprite();
    EXPECT_EQ(SetOf(logo), GetParam().Marker);
    EXPECT_EQ(logo->GetTexture()->Width(), GetParam().Width);
    // The argument true includes inactive objects; the banner is switched off and would not be
    // found otherwise.
    auto banner = Engine().FindObjectOfType<engine::SpriteRenderer>(true)->GetSprite();
    EXPECT_EQ(SetOf(banner), GetParam().Marker);
}

// The first processor is a known one and keeps full textures. The second is unknown with 1024 MB,
// which gives limit 1. Test names are built from the marker and must be unique, so another case
// with the same marker needs a different naming scheme.
INSTANTIATE_TEST_SUITE_P(
    Profiles, QualityOnSceneLoadTest,
    ::testing::Values(
        ProfileCase{R"({"platform": "Android", "model": "SM-G960F", "gpu": "Mali-G72",
                        "memory_mb": 3072, "screen": [1080, 1920], "dpi": 420})",
                    "4x", 0, 16},
        ProfileCase{R"({"platform": "Android", "model": "moto e6", "gpu": "PowerVR Rogue GE8320",
                        "memory_mb": 1024, "screen": [720, 1280]})",
                    "1x", 1, 2}),
    [](const auto& info) { return std::string("Set") + info.param.Marker; });

}  // namespace
