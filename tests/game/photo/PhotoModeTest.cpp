#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/platform/GallerySaver.h"
#include "engine/platform/Gyroscope.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/common/MessageManager.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/ScreenPlacement.h"
#include "game/photo/TakePhotoManager.h"
#include "support/GameWorld.h"
#include "support/LayoutChecks.h"

using game::GameStateEnum;
using game::TakePhotoManager;

namespace {

// The whole game on a phone of the wanted screen, gyroscope and AR fusion provider, offline,
// with a registered player and a hero, from the start into the photo mode.
class PhotoModeTest : public testing_support::GameWorld {
protected:
    PhotoModeTest() {
        TakePhotoManager::ResetRun();
        game::PinchDragTutorials::ResetRun();
    }

    void EnterPhotoMode(int width, int height, bool gyroscope, int fusion) {
        Device().ScreenWidth = width;
        Device().ScreenHeight = height;
        Device().SupportsGyroscope = gyroscope;
        Device().FusionProvider = fusion;
        engine::NetworkService().SetReachable(false);
        SetSetting("AlreadyMadeRegister", "Ok");
        SetSetting("ChoosenCharacter", "ravok");
        StartGame();
        StepSeconds(3.5);
        StepUntilIdle();
        ASSERT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
        EnterAgain();
    }

    void EnterAgain() {
        ChangeStateAndWait(GameStateEnum::TAKE_PHOTO);
        StepSeconds(1.2);  // the scene's fade-in
        ASSERT_TRUE(TakePhotoManager::Instance);
    }

    TakePhotoManager& Manager() { return *TakePhotoManager::Instance; }
    std::string SceneName() { return Engine().ActiveScene()->Name(); }
    bool Active(const std::string& name) {
        engine::GameObject* object = Engine().Find(name);
        return object && object->ActiveInHierarchy();
    }
    // Waits for a scene switch of the photo mode (fade, load, fade-in).
    void StepThroughSwitch() { StepSeconds(2.5); }

    // Red, green and blue of a picture at a screen pixel (origin bottom-left).
    static glm::ivec3 At(const engine::Texture& picture, glm::vec2 screen) {
        const size_t x = static_cast<size_t>(screen.x);
        const size_t row = static_cast<size_t>(picture.Height() - 1 - static_cast<int>(screen.y));
        const uint8_t* p = picture.Pixels().data() + (row * picture.Width() + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

TEST_F(PhotoModeTest, APictureHasTheScreensSizeHoldsOnlyTheWorldAndGoesToTheGallery) {
    EnterPhotoMode(720, 1280, false, 2);
    ASSERT_TRUE(Tap("Character_kesso"));
    ASSERT_TRUE(Tap("PinchDragCloseButton"));
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    // The indicator's layer is added back even when the camera did not show it before.
    camera->CullingMask = ~Manager().PlaneIndicatorLayer;
    const glm::vec2 button = engine::ScreenRectOf(*Engine().Find("PhotoBackButton")).Center();

    ASSERT_TRUE(Tap("PhotoButton"));
    const auto& picture = Manager().CurrentPhoto();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 720);
    EXPECT_EQ(picture->Height(), 1280);
    EXPECT_TRUE(camera->CullingMask & Manager().PlaneIndicatorLayer);
    EXPECT_FALSE(camera->TargetTexture);
    // Where the back button is on screen the picture shows the camera's own picture.
    EXPECT_EQ(At(*picture, button), At(engine::WorldRenderer::CameraImage(720, 1280), button));

    const auto files = std::filesystem::directory_iterator(DataFolder() / "Gallery");
    ASSERT_NE(files, std::filesystem::directory_iterator());
    auto stored = engine::Texture::LoadFile(files->path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Width(), 720);
    EXPECT_EQ(stored->Height(), 1280);

    // Picture view: the picture and the share and back buttons only.
    EXPECT_TRUE(Manager().PhotoTaken());
    EXPECT_EQ(Engine().Find("RawImage")->GetComponent<engine::RawImage>()->GetTexture(), picture);
    for (const char* name : {"RawImage", "ShareButton", "PhotoBackButton"})
        EXPECT_TRUE(Active(name)) << name;
    for (const char* name : {"PhotoButton", "PhotoRAButton", "CharactersButton"})
        EXPECT_FALSE(Active(name)) << name;

    // The back key: first back to the live view, then out to the menu.
    PressBack();
    StepFrames(1);
    EXPECT_FALSE(Manager().PhotoTaken());
    EXPECT_FALSE(Active("RawImage"));
    EXPECT_TRUE(Active("PhotoButton"));
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::TAKE_PHOTO));
    PressBack();
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(PhotoModeTest, ScreenModeLaysTheCharacterOutByTheScreensProportions) {
    struct Case {
        float Ratio;
        float Scale;
        float Offset;
    };
    const Case cases[] = {
        {1920.0f / 1080.0f, 2.725f, 0.225f},
        {1.2f, 3.0f, 0.5f},
        {1.3f, 3.0f, 0.5f},
        {2.17f, 2.5f, 0.0f},
        {2.4f, 2.5f, 0.0f},
    };
    for (const Case& c : cases) {
        const game::ScreenPlacement placement = game::PlacementForAspect(c.Ratio);
        EXPECT_NEAR(placement.Scale, c.Scale, 1e-3f) << c.Ratio;
        EXPECT_NEAR(placement.Offset, c.Offset, 1e-3f) << c.Ratio;
    }

    EnterPhotoMode(1080, 1920, false, 2);
    ASSERT_TRUE(Tap("Character_kesso"));
    engine::GameObject* character = Engine().Find("Photo_kesso");
    ASSERT_TRUE(character && character->ActiveInHierarchy());
    engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 corner =
        camera->GetTransform().InverseTransformPoint(camera->ScreenToWorldPoint({0, 0, -5}));
    const engine::Transform& placed = character->GetTransform();
    EXPECT_NEAR(placed.LocalScale().x, 2.725f, 1e-3f);
    EXPECT_NEAR(placed.LocalPosition().y, -corner.y, 1e-4f);
    EXPECT_FLOAT_EQ(placed.LocalPosition().z, -6);
    // The layout's side offset would leave part of the figure beyond the screen's edge: it
    // stands wholly in the picture, against that edge.
    auto span = [&](const engine::GameObject& object) {
        float left = 1e9f;
        float right = -1e9f;
        auto* sprite = object.GetComponentInChildren<engine::SpriteRenderer>(true);
        const glm::mat4 world = sprite->GetTransform().LocalToWorldMatrix();
        const auto& rect = sprite->GetSprite()->GetRect();
        const float w = rect.Width / rect.Height;
        for (float x : {-w / 2, w / 2})
            for (float y : {-0.5f, 0.5f}) {
                float at = camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(x, y, 0, 1))).x;
                left = std::min(left, at);
                right = std::max(right, at);
            }
        return std::pair{left, right};
    };
    auto [left, right] = span(*character);
    EXPECT_GE(left, -0.5f);
    EXPECT_LE(right, 1080.5f);
    EXPECT_TRUE(std::abs(left) < 1 || std::abs(right - 1080) < 1) << left << " " << right;

    // Another choice hides the first; an ID nobody has shows nothing and keeps the last one.
    ASSERT_TRUE(Tap("CharactersButton"));
    StepSeconds(0.4);
    ASSERT_TRUE(Tap("Character_ilvane"));
    EXPECT_FALSE(character->ActiveSelf());
    EXPECT_TRUE(Active("Photo_ilvane"));
    std::tie(left, right) = span(*Engine().Find("Photo_ilvane"));
    EXPECT_GE(left, -0.5f);
    EXPECT_LE(right, 1080.5f);
    Manager().CharacterClick("nobody");
    EXPECT_FALSE(Active("Photo_ilvane"));
    EXPECT_EQ(Manager().CurrentID(), "ilvane");
}

// However far a finger drags the character towards the player, it stays in front of the
// camera; and the hint tells what places it in this mode.
TEST_F(PhotoModeTest, ScreenModeDragsStopInFrontOfTheCameraAndTheHintSaysToDrag) {
    EnterPhotoMode(1080, 1920, true, 2);
    ASSERT_TRUE(Tap("Character_ravok"));
    ASSERT_TRUE(Active("ARHintFloor"));
    EXPECT_NE(Engine().Find("ARHintFloor")->GetComponent<engine::Text>()->GetText().find("Arraste"),
              std::string::npos);
    engine::Camera* camera = engine::Camera::Main();
    engine::GameObject* item = Engine().Find("Item_ravok");
    ASSERT_TRUE(camera && item);
    engine::Input& input = engine::Input::Of(Engine());
    for (int drag = 0; drag < 3; ++drag) {  // 600 px towards the player each time
        input.FeedTouchDown(0, {540, 1300});
        StepFrames(1);
        for (int y = 1280; y >= 700; y -= 20) {
            input.FeedTouchMove(0, {540, static_cast<float>(y)});
            StepFrames(1);
        }
        input.FeedTouchUp(0, {540, 700});
        StepFrames(1);
        const float depth = camera->WorldToScreenPoint(item->GetTransform().Position()).z;
        EXPECT_GT(depth, 1.5f) << "after drag " << drag;
    }
}

// Every name of the selector, those that wrap onto two lines too, stays on its button and off
// its portrait, and every button sits on the selector's panel.
TEST_F(PhotoModeTest, TheSelectorsNamesFitTheirButtons) {
    EnterPhotoMode(1080, 1920, true, 2);
    const engine::UiBox panel = engine::ScreenRectOf(*Engine().Find("SelectorPanel"));
    int twoLines = 0;
    for (const auto& entry : Manager().Characters) {
        const std::string id = entry->Character->Character->ID;
        SCOPED_TRACE(id);
        engine::GameObject* button = Engine().Find("Character_" + id);
        ASSERT_NE(button, nullptr);
        const engine::GameObject* label = button->FindDescendant("Label");
        const engine::GameObject* portrait = button->FindDescendant("Portrait");
        ASSERT_TRUE(label && portrait);
        const engine::UiBox face = engine::ScreenRectOf(*button);
        const engine::UiBox lines = testing_support::LinesOf(*label);
        EXPECT_TRUE(testing_support::Inside(lines, testing_support::Grow(face, -8)))
            << testing::PrintToString(lines) << " on " << testing::PrintToString(face);
        EXPECT_FALSE(testing_support::Overlap(lines, engine::ScreenRectOf(*portrait)));
        EXPECT_TRUE(testing_support::Inside(face, panel));
        const int size = label->GetComponent<engine::Text>()->FontSize();
        if (lines.Height > 1.5f * static_cast<float>(size)) ++twoLines;
    }
    EXPECT_GT(twoLines, 0) << "no name wraps: the check would not see one that runs over";
}

TEST_F(PhotoModeTest, WithoutAGyroscopeTheARButtonOnlyExplains) {
    EnterPhotoMode(1080, 1920, false, 2);
    ASSERT_TRUE(Tap("Character_kesso"));
    ASSERT_TRUE(Tap("PinchDragCloseButton"));
    ASSERT_TRUE(Tap("PhotoRAButton"));
    game::MessageManager& messages = *game::MessageManager::Instance;
    ASSERT_FALSE(messages.Messages.empty());
    const auto& message = messages.Messages.back();
    EXPECT_EQ(message.MessageItem.Get(), messages.ErrorMessage.Get());
    EXPECT_EQ(message.Title, "Suporte à Realidade Aumentada");
    EXPECT_EQ(message.Description,
              "Seu aparelho não tem suporte à Realidade Aumentada. Mas não se preocupe, você "
              "pode continuar tirando foto neste modo!");
    EXPECT_FLOAT_EQ(message.TotalTime, 10);
    EXPECT_FLOAT_EQ(message.TimeToWait, 0);
    StepSeconds(3);
    EXPECT_EQ(SceneName(), "TakePicture");
    EXPECT_FALSE(Active("Advise"));
}

TEST_F(PhotoModeTest, WithoutSensorFusionARCoreIsOfferedOnceAndFreeARFollows) {
    EnterPhotoMode(1080, 1920, true, 1);
    EXPECT_TRUE(Active("ARCoreRequest"));
    EXPECT_FALSE(Manager().CharacterSelectorOpened());
    EXPECT_FALSE(Manager().IsGroundedPlaneSupported());
    EXPECT_EQ(Manager().TargetSceneName(), "TakePictureAR");

    ASSERT_TRUE(Tap("ARCoreInstallButton"));
    auto& opener = static_cast<engine::RecordingUrlOpener&>(engine::Urls());
    ASSERT_EQ(opener.Opened().size(), 1u);
    EXPECT_NE(opener.Opened()[0].find("com.google.ar.core"), std::string::npos);
    ASSERT_TRUE(Tap("ARCoreCloseButton"));
    EXPECT_FALSE(Active("ARCoreRequest"));
    EXPECT_TRUE(Manager().CharacterSelectorOpened());

    // Through the warning into free AR: no second offer there, nor on a later visit.
    ASSERT_TRUE(Tap("PhotoRAButton"));
    ASSERT_TRUE(Active("Advise"));
    ASSERT_TRUE(Tap("SafetyAgreeButton"));
    StepThroughSwitch();
    ASSERT_EQ(SceneName(), "TakePictureAR");
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::TAKE_PHOTO));
    EXPECT_FALSE(Active("ARCoreRequest"));

    // Each choice in free AR stands the character before the rig and turns the rig to it.
    ASSERT_TRUE(Tap("Character_kesso"));
    engine::GameObject* kesso = Engine().Find("Item_kesso");
    ASSERT_TRUE(kesso && kesso->ActiveInHierarchy());
    EXPECT_EQ(kesso->GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(kesso->GetTransform().Position(), glm::vec3(0, -1, 3)), 1e-4f);
    engine::Camera* camera = engine::Camera::Main();
    for (const char* id : {"ilvane", "krazzo"}) {
        engine::Gyro().Turn(50, -10, 0);  // the player aims elsewhere
        StepFrames(1);
        ASSERT_GT(glm::angle(camera->GetTransform().LocalRotation()), 0.5f);
        ASSERT_TRUE(Tap("CharactersButton"));
        StepSeconds(0.4);
        ASSERT_TRUE(Tap(std::string("Character_") + id));
        const glm::quat rig = camera->GetTransform().Parent()->LocalRotation();
        EXPECT_GT(std::abs(glm::dot(rig, glm::inverse(camera->GetTransform().LocalRotation()))),
                  0.9999f)
            << id;
    }
    EXPECT_FALSE(kesso->ActiveSelf());

    ASSERT_TRUE(Tap("PhotoRAButton"));  // straight back to the screen mode
    StepThroughSwitch();
    EXPECT_EQ(SceneName(), "TakePicture");
    PressBack();
    StepUntilIdle();
    EnterAgain();
    EXPECT_FALSE(Active("ARCoreRequest"));
}

TEST_F(PhotoModeTest, OnTheFloorTheCharacterWaitsForThePlacementTapAndFacesTheCamera) {
    EnterPhotoMode(1080, 1920, true, 2);
    EXPECT_FALSE(Active("ARCoreRequest"));
    EXPECT_EQ(Manager().TargetSceneName(), "TakePictureARGroundPlane");
    ASSERT_TRUE(Tap("PhotoRAButton"));
    ASSERT_TRUE(Tap("SafetyAgreeButton"));
    StepThroughSwitch();
    ASSERT_EQ(SceneName(), "TakePictureARGroundPlane");
    EXPECT_FALSE(Active("PlaneFinder"));

    // The first choice switches the floor search on; the hint waits for the placement.
    ASSERT_TRUE(Tap("Character_ladysombra"));
    StepSeconds(0.4);  // the selector slides away
    EXPECT_TRUE(Active("PlaneFinder"));
    EXPECT_TRUE(Active("PlacementArrow"));
    EXPECT_TRUE(Active("ARHintFloor"));
    EXPECT_FALSE(Active("PinchDragPanel"));
    auto* figure =
        Engine().Find("Item_ladysombra")->GetComponentInChildren<engine::SpriteRenderer>(true);
    EXPECT_FALSE(figure->Enabled());

    // The plane indicator shows live, and a picture leaves it out.
    engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 indicator = Engine().Find("PlaneIndicator")->GetTransform().Position();
    const glm::vec2 onScreen(camera->WorldToScreenPoint(indicator));
    engine::Texture live("Live", 1080, 1920);
    engine::WorldRenderer::DrawScreen(live);
    EXPECT_NE(At(live, onScreen), At(engine::WorldRenderer::CameraImage(1080, 1920), onScreen));
    Manager().TakePicture();
    const glm::ivec3 taken = At(*Manager().CurrentPhoto(), onScreen);
    const glm::ivec3 camerasOwn = At(engine::WorldRenderer::CameraImage(1080, 1920), onScreen);
    for (int channel = 0; channel < 3; ++channel)  // anti-aliasing may round differently
        EXPECT_NEAR(taken[channel], camerasOwn[channel], 3);
    StepFrames(1);
    Manager().Back();  // to the live view
    StepFrames(1);

    // The placement tap: the character stands on the floor, upright, facing the camera.
    engine::Input::Of(Engine()).FeedTouchDown(0, {540, 1000});
    StepFrames(1);
    engine::Input::Of(Engine()).FeedTouchUp(0, {540, 1000});
    StepFrames(2);
    EXPECT_TRUE(figure->Enabled());
    EXPECT_FALSE(Active("PlacementArrow"));
    EXPECT_FALSE(Active("ARHintFloor"));
    EXPECT_TRUE(Active("PinchDragPanel"));
    engine::GameObject* item = Engine().Find("Item_ladysombra");
    const glm::vec3 euler = item->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    const glm::vec3 towards = camera->GetTransform().Position() - item->GetTransform().Position();
    EXPECT_GT(
        glm::dot(glm::normalize(glm::vec2(towards.x, towards.z)),
                 glm::vec2(item->GetTransform().Forward().x, item->GetTransform().Forward().z)),
        0.999f);
}

}  // namespace
