#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::Texture;

std::shared_ptr<engine::Sprite> Plain(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return engine::Sprite::Covering(std::make_shared<Texture>("plain", 4, 4, std::move(pixels)));
}

// Red at x, y of a picture whose rows run from the top; y counts from the bottom here.
uint8_t RedAt(const Texture& picture, int x, int y) {
    return picture
        .Pixels()[(static_cast<size_t>(picture.Height() - 1 - y) * picture.Width() + x) * 4];
}

class WorldRendererTest : public testing_support::TestWorld {
protected:
    WorldRendererTest() {
        auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        device.ScreenWidth = 90;
        device.ScreenHeight = 160;
        StartEmptyScene();
        engine::GameObject& object = Engine().CreateObject("Camera");
        object.Tag = "MainCamera";
        camera = &object.AddComponent<engine::Camera>();
        camera->ClearColor = {0, 0, 0, 1};
    }

    engine::SpriteRenderer& AddSprite(const char* name, glm::vec3 at, uint8_t red, int layer = 0) {
        engine::GameObject& object = Engine().CreateObject(name);
        object.Layer = layer;
        object.GetTransform().SetPosition(at);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(Plain(red, 0, 0));
        return renderer;
    }

    engine::MeshRenderer& AddMesh(const char* name, engine::PrimitiveMesh shape, glm::vec3 at,
                                  float red, int layer = 0) {
        engine::GameObject& object = Engine().CreateObject(name);
        object.Layer = layer;
        object.GetTransform().SetPosition(at);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.Mesh = shape;
        renderer.SetMaterial({name, {red, 0, 0, 1}, nullptr});
        return renderer;
    }

    engine::Camera* camera = nullptr;
};

// Rows (from the bottom) of a column where the picture is not the black clear colour.
std::pair<int, int> DrawnRows(const Texture& picture, int x) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < picture.Height(); ++y)
        if (RedAt(picture, x, y) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

TEST_F(WorldRendererTest, DrawsTheCamerasLayersFarthestFirstOverItsBackground) {
    AddSprite("Far", {0, 0, 5}, 100);
    AddSprite("Near", {0, 0, 2}, 200);
    AddSprite("Hidden", {0, 0, 1}, 50, 8);
    camera->CullingMask = ~(1 << 8);
    Texture picture("Screen", 90, 160);
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, 45, 80), 200);  // the near one covers the far one
    EXPECT_EQ(RedAt(picture, 1, 1), 0);      // clear colour around them

    // The layer left out shows as soon as the mask has it; a disabled renderer never does.
    camera->CullingMask = ~0;
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, 45, 80), 50);
    Engine().Find("Hidden")->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, 45, 80), 200);

    // Behind the camera nothing is drawn.
    Engine().Find("Near")->GetTransform().SetPosition({0, 0, -2});
    Engine().Find("Far")->GetTransform().SetPosition({0, 0, -5});
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, 45, 80), 0);
}

TEST_F(WorldRendererTest, ARunningArCameraShowsTheCameraPictureBehindTheWorld) {
    auto& ar = camera->Owner().AddComponent<engine::ArCamera>();
    Texture picture("Screen", 90, 160);
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(picture.Pixels(), engine::WorldRenderer::CameraImage(90, 160).Pixels());
    ar.SetEnabled(false);
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, 10, 10), 0);
}

TEST_F(WorldRendererTest, TheCamerasWholePictureFillsTheViewWithItsMiddle) {
    // A landscape video behind a portrait screen: thirds red, green and blue from the left.
    auto& ar = camera->Owner().AddComponent<engine::ArCamera>();
    std::vector<uint8_t> rgba(160 * 90 * 4, 255);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 160 + x) * 4];
            p[0] = x < 53 ? 255 : 0;
            p[1] = x >= 53 && x < 107 ? 255 : 0;
            p[2] = x >= 107 ? 255 : 0;
        }
    auto video = std::make_shared<Texture>("Video", 160, 90, std::move(rgba));
    engine::Ar().CameraDevice()->SetPicture(video);
    Texture screen("Screen", 90, 160);
    auto middleShows = [&screen](const char* where) {
        for (int x : {0, 45, 89})
            for (int y : {0, 80, 159}) {
                const uint8_t* p = &screen.Pixels()[(static_cast<size_t>(y) * 90 + x) * 4];
                EXPECT_EQ(p[0], 0) << where << " " << x << "," << y;
                EXPECT_EQ(p[1], 255) << where << " " << x << "," << y << ": the middle third";
            }
    };
    engine::WorldRenderer::Draw(*camera, screen);
    middleShows("in memory");
    {
        auto device = engine::RenderDevice::ForPicture(screen);
        engine::WorldRenderer::DrawScreen(*device);
        device->FinishFrame();
    }
    middleShows("on the screen");

    // Where the platform shows the video under the screen itself, the screen lets it through,
    // and only a drawing into memory (a photo) reads it.
    engine::Ar().CameraDevice()->SetPicture(video, true);
    {
        auto device = engine::RenderDevice::ForPicture(screen);
        engine::WorldRenderer::DrawScreen(*device);
        device->FinishFrame();
    }
    EXPECT_EQ(screen.Pixels()[80 * 90 * 4 + 45 * 4 + 3], 0) << "clear: the video shows through";
    Texture photo("Photo", 90, 160);
    engine::WorldRenderer::Draw(*camera, photo);
    std::swap(screen, photo);
    middleShows("in a photo");
    ar.SetEnabled(false);

    const struct {
        int Width, Height;
        glm::ivec2 View;
        engine::Rect Part;
    } cases[] = {
        {160, 90, {90, 160}, {54.6875f, 0, 50.625f, 90}},  // a portrait view of a landscape video
        {640, 480, {1920, 1080}, {0, 60, 640, 360}},       // a wider view cuts rows
        {360, 640, {720, 1280}, {0, 0, 360, 640}},         // the same shape: all of it
    };
    for (const auto& c : cases) {
        const engine::Rect part = engine::WorldRenderer::LivePart(c.Width, c.Height, c.View);
        EXPECT_FLOAT_EQ(part.X, c.Part.X) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(part.Y, c.Part.Y) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(part.Width, c.Part.Width) << c.Width << "x" << c.Height;
        EXPECT_FLOAT_EQ(part.Height, c.Part.Height) << c.Width << "x" << c.Height;
    }
}

TEST_F(WorldRendererTest, ARenderTargetDrawsAtTheScreensProportionsAndResolvesItsSamples) {
    AddSprite("Sprite", {0, 0, 3}, 255);
    camera->TargetTexture = std::make_shared<engine::RenderTexture>(45, 80, 24, 4);
    ASSERT_EQ(camera->TargetTexture->SampleScale(), 2);
    camera->Render();
    Texture read("Read", 45, 80);
    camera->TargetTexture->ReadPixels(read, 0, 0, 45, 80);
    Texture screen("Screen", 45, 80);
    engine::WorldRenderer::Draw(*camera, screen);
    EXPECT_EQ(RedAt(read, 22, 40), 255);
    EXPECT_EQ(RedAt(read, 1, 1), 0);
    // Inside and outside the sprite the samples agree with a plain drawing at that size.
    EXPECT_EQ(RedAt(read, 22, 40), RedAt(screen, 22, 40));
    EXPECT_EQ(RedAt(read, 2, 78), RedAt(screen, 2, 78));
}

// A map icon rocks inside its placed parent and fades: the drawn sprite follows the whole chain
// of transforms, turns with them and lets the background through by its alpha.
TEST_F(WorldRendererTest, SpritesTurnWithTheirParentsAndShowTheirAlpha) {
    camera->Orthographic = true;
    camera->OrthographicSize = 8;  // 10 pixels a unit
    engine::GameObject& parent = Engine().CreateObject("Placed");
    parent.GetTransform().SetPosition({0.5f, 1, 5});
    parent.GetTransform().SetEulerAngles({0, 0, 45});
    parent.GetTransform().SetLocalScale({3, 3, 1});
    engine::GameObject& icon = parent.AddChild("Icon");
    icon.GetTransform().SetLocalPosition({0.5f, 0, 0});
    auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(Plain(255, 0, 0));
    sprite.SetColor({1, 1, 1, 0.5f});
    Texture picture("Screen", 90, 160);
    engine::WorldRenderer::Draw(*camera, picture);

    // Half a unit along the turned parent's x, scaled by 3: (1.56, 2.06) from the view's middle.
    const int x = 45 + 16;
    const int y = 80 + 21;
    EXPECT_NEAR(RedAt(picture, x, y), 128, 2) << "half of the red over the black";
    // A 3-unit square turned 45 degrees: a diamond reaching 21 pixels from its middle.
    EXPECT_GT(RedAt(picture, x, y + 18), 0);
    EXPECT_GT(RedAt(picture, x - 18, y), 0);
    EXPECT_EQ(RedAt(picture, x + 13, y + 13), 0) << "a corner of the unturned square";
    EXPECT_EQ(RedAt(picture, x - 13, y - 13), 0);

    // The icon's own turn adds to its parent's: upright again, the square's corner is covered.
    icon.GetTransform().SetLocalEulerAngles({0, 0, -45});
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_GT(RedAt(picture, x + 13, y + 13), 0);
    EXPECT_EQ(RedAt(picture, x, y + 18), 0);
    // Fully faded, nothing.
    sprite.SetColor({1, 1, 1, 0});
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(RedAt(picture, x, y), 0);
}

TEST_F(WorldRendererTest, MeshesLandWhereTheCameraProjectsTheirCorners) {
    using Shape = engine::PrimitiveMesh;
    // A unit shape 3 units ahead (a cube's front face at 2.5), seen through each projection; the
    // column through its centre is drawn between the projected top and bottom, to the pixel.
    const struct {
        Shape Mesh;
        bool Orthographic;
        float NearestDepth;  // of the outline's top and bottom edges
    } cases[] = {{Shape::CUBE, false, 2.5f},
                 {Shape::CUBE, true, 2.5f},
                 {Shape::SPHERE, true, 3.0f},
                 {Shape::QUAD, false, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Mesh) << " ortho " << c.Orthographic);
        engine::MeshRenderer& mesh = AddMesh("Shape", c.Mesh, {0, 0, 3}, 1.0f);
        camera->Orthographic = c.Orthographic;
        Texture picture("Screen", 90, 160);
        engine::WorldRenderer::Draw(*camera, picture);
        const float top = camera->WorldToScreenPoint({0, 0.5f, c.NearestDepth}).y;
        const float bottom = camera->WorldToScreenPoint({0, -0.5f, c.NearestDepth}).y;
        const auto [first, last] = DrawnRows(picture, 45);
        EXPECT_NEAR(first, bottom, 1.0f);
        EXPECT_NEAR(last + 1, top, 1.0f);
        EXPECT_GT(RedAt(picture, 45, 80), 0);
        // A sphere is round: the corner of its bounding square stays clear.
        if (c.Mesh == Shape::SPHERE) {
            EXPECT_EQ(RedAt(picture, 45 + 6, 80 + 6), 0);
        }
        engine::Destroy(mesh.Owner());
        StepFrames(1);
    }
}

TEST_F(WorldRendererTest, MeshesAndSpritesShareThePaintersOrderAndTheVisibilityRules) {
    engine::SpriteRenderer& sprite = AddSprite("Sprite", {0, 0, 4}, 100);
    engine::MeshRenderer& mesh = AddMesh("Cube", engine::PrimitiveMesh::CUBE, {0, 0, 3}, 1.0f);
    Texture picture("Screen", 90, 160);
    engine::WorldRenderer::Draw(*camera, picture);
    const uint8_t cubeFront = RedAt(picture, 45, 80);
    EXPECT_GT(cubeFront, 100);  // lit, in front of the sprite

    const struct {
        const char* Change;
        std::function<void()> Apply;
        uint8_t Centre;
    } changes[] = {
        {"the sprite comes closer",
         [&] {
             sprite.GetTransform().SetPosition({0, 0, 2});
         },
         100},
        {"the mesh is switched off", [&] { mesh.SetEnabled(false); }, 100},
        {"back on, but in front again",
         [&] {
             mesh.SetEnabled(true);
             mesh.GetTransform().SetPosition({0, 0, 1.5f});
         },
         cubeFront},
        {"its layer leaves the mask",
         [&] {
             mesh.Owner().Layer = 8;
             camera->CullingMask = ~(1 << 8);
         },
         100},
        {"its object goes inactive",
         [&] {
             camera->CullingMask = ~0;
             mesh.Owner().SetActive(false);
         },
         100},
        {"the sprite is gone too", [&] { sprite.SetEnabled(false); }, 0},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Change);
        change.Apply();
        engine::WorldRenderer::Draw(*camera, picture);
        EXPECT_EQ(RedAt(picture, 45, 80), change.Centre);
    }
}

TEST_F(WorldRendererTest, MeshesAreCutAtTheNearPlaneAndShadedByTheirFacesTurn) {
    // A cube straddling the near plane above the line of sight: its underside is cut, not lost.
    engine::MeshRenderer& close = AddMesh("Close", engine::PrimitiveMesh::CUBE, {0, 1, 0.5f}, 1.0f);
    Texture picture("Screen", 90, 160);
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_GT(RedAt(picture, 45, 150), 0);
    EXPECT_EQ(RedAt(picture, 45, 10), 0);
    // Wholly behind the camera, or scaled flat to nothing (a shrinking target's last frame):
    // nothing.
    close.GetTransform().SetPosition({0, 0, -3});
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(DrawnRows(picture, 45).first, -1);
    close.GetTransform().SetPosition({0, 0, 3});
    close.GetTransform().SetLocalScale({1, 0, 1});
    engine::WorldRenderer::Draw(*camera, picture);
    EXPECT_EQ(DrawnRows(picture, 45).first, -1);
    close.GetTransform().SetLocalScale({1, 1, 1});

    // Turned 45 degrees, a cube shows two side faces; the light from the left shows on them
    // unequally, and both keep some light.
    close.GetTransform().SetPosition({0, 0, 4});
    close.GetTransform().SetEulerAngles({0, 45, 0});
    engine::WorldRenderer::Draw(*camera, picture);
    const uint8_t left = RedAt(picture, 40, 80);
    const uint8_t right = RedAt(picture, 50, 80);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_NE(left, right);
}

// Each band hands the drawing the whole surface's size, shows its own rows, and its samples
// are averaged into the picture: a picture taller than a band comes out as the surface drawn
// whole would.
TEST(RenderTextureTest, BandsAverageTheirSamplesIntoTheWholePicture) {
    const int height = engine::RenderTexture::BAND_ROWS * 2 + 3;
    engine::RenderTexture target(3, height, 24, 4);
    int bands = 0;
    // Surface row y is red y % 256 and green 100 in the left sample column, 200 in the right.
    target.Draw([&](engine::RenderDevice& device) {
        EXPECT_EQ(device.Size(), glm::ivec2(6, 2 * height));
        for (int y = 0; y < 2 * height; ++y)
            for (int x = 0; x < 6; ++x) {
                const float red = static_cast<float>(y % 256) / 255.0f;
                const float green = x % 2 == 0 ? 100 / 255.0f : 200 / 255.0f;
                device.FillPolygon(
                    std::array<glm::vec2, 4>{glm::vec2(x, y), glm::vec2(x + 1, y),
                                             glm::vec2(x + 1, y + 1), glm::vec2(x, y + 1)}
                        .data(),
                    4, {red, green, 0, 1});
            }
        ++bands;
    });
    EXPECT_EQ(bands, 3);
    const std::vector<uint8_t>& picture = target.Resolved().Pixels();
    for (int row :
         {0, engine::RenderTexture::BAND_ROWS - 1, engine::RenderTexture::BAND_ROWS, height - 1}) {
        SCOPED_TRACE(row);
        // The mean of surface rows 2 row and 2 row + 1, and of the two sample columns.
        EXPECT_EQ(picture[static_cast<size_t>(row) * 3 * 4],
                  (2 * row % 256 + (2 * row + 1) % 256 + 1) / 2);
        EXPECT_EQ(picture[static_cast<size_t>(row) * 3 * 4 + 1], 150);
    }

    // Reading past the target's edge copies what lies inside and leaves the rest.
    Texture into("Into", 4, 3);
    target.ReadPixels(into, 0, 1, 5, 5);
    EXPECT_EQ(into.Pixels()[0], picture[3 * 4]);
    EXPECT_EQ(into.Pixels()[1], 150);
    EXPECT_EQ(into.Pixels()[3 * 4 + 1], 0);
    target.Release();
    EXPECT_FALSE(target.IsCreated());
}

}  // namespace
