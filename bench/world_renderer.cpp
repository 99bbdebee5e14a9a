// What the window pays for the world each frame: the camera's view of a photo scene (the
// simulated camera picture and nine characters) and of a capture arena (a caged villain built of
// boxes and balls, its portrait, the target, a shield in flight and the hero's arms) drawn into a
// 1080 x 1920 screen picture, and a picture taken through a 4-sample render target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace {

struct PhotoWorld {
    PhotoWorld() {
        engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        int index = engine.Scenes().Add("Bench", [](engine::Scene& scene) {
            engine::GameObject& eye = scene.CreateObject("Camera");
            eye.Tag = "MainCamera";
            eye.AddComponent<engine::Camera>();
            eye.AddComponent<engine::ArCamera>();
            std::vector<uint8_t> pixels(512 * 512 * 4, 200);
            auto sprite = engine::Sprite::Covering(
                std::make_shared<engine::Texture>("figure", 512, 512, std::move(pixels)));
            for (int i = 0; i < 9; ++i) {
                engine::GameObject& figure = scene.CreateObject("Figure");
                figure.GetTransform().SetPosition({static_cast<float>(i % 3) - 1.0f,
                                                   static_cast<float>(i / 3) - 1.0f,
                                                   4.0f + static_cast<float>(i)});
                figure.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
            }
        });
        engine.Start(index);
        engine.Step(0.02);
    }
    ~PhotoWorld() { engine::Services::Clear(); }

    engine::Engine engine;
};

// The arena as the capture scene shows it: a cage of bars 6 units ahead, the villain inside,
// the target in front, the shield halfway and two arms at the bottom of the view.
struct ArenaWorld {
    ArenaWorld() {
        engine::Services::Set(std::make_unique<engine::DeviceInfo>());
        int index = engine.Scenes().Add("Bench", [](engine::Scene& scene) {
            engine::GameObject& eye = scene.CreateObject("Camera");
            eye.Tag = "MainCamera";
            eye.AddComponent<engine::Camera>();
            auto add = [&scene](engine::PrimitiveMesh shape, glm::vec3 at, glm::vec3 size,
                                engine::Color colour) {
                engine::GameObject& part = scene.CreateObject("Part");
                part.GetTransform().SetPosition(at);
                part.GetTransform().SetLocalScale(size);
                auto& mesh = part.AddComponent<engine::MeshRenderer>();
                mesh.Mesh = shape;
                mesh.SetMaterial({"Part", colour, nullptr});
            };
            using Shape = engine::PrimitiveMesh;
            const engine::Color steel{0.6f, 0.62f, 0.68f, 1};
            const engine::Color villain{0.44f, 0.19f, 0.63f, 1};
            for (float y : {-1.5f, 1.9f}) add(Shape::CUBE, {0, y, 6}, {2.4f, 0.2f, 1.2f}, steel);
            for (int i = 0; i < 7; ++i)
                for (float z : {5.45f, 6.55f})
                    add(Shape::CUBE, {-1.1f + 0.366f * static_cast<float>(i), 0.2f, z},
                        {0.06f, 3.2f, 0.06f}, steel);
            add(Shape::CUBE, {0, 0.3f, 6}, {0.9f, 1.1f, 0.5f}, villain);
            add(Shape::SPHERE, {0, 1.15f, 6}, glm::vec3(0.6f), villain);
            for (float x : {-0.6f, 0.6f})
                add(Shape::CUBE, {x, 0.3f, 6}, {0.25f, 1.0f, 0.3f}, villain);
            for (float x : {-0.25f, 0.25f})
                add(Shape::CUBE, {x, -0.8f, 6}, {0.3f, 1.2f, 0.35f}, villain);
            add(Shape::SPHERE, {0.4f, 0, 5.6f}, glm::vec3(0.6f), {0.44f, 0.19f, 0.63f, 1});
            add(Shape::CUBE, {0.15f, -0.15f, 3}, {0.25f, 0.25f, 0.05f}, {1, 0.8f, 0.36f, 1});
            for (float x : {-0.35f, 0.35f}) {
                add(Shape::CUBE, {x, -0.42f, 0.9f}, {0.12f, 0.12f, 0.45f}, {0.9f, 0.44f, 0.08f, 1});
                add(Shape::SPHERE, {x, -0.38f, 1.15f}, glm::vec3(0.14f), {0.2f, 0.2f, 0.25f, 1});
            }
            std::vector<uint8_t> pixels(128 * 128 * 4, 200);
            engine::GameObject& face = scene.CreateObject("Portrait");
            face.GetTransform().SetPosition({0, 1.15f, 5.65f});
            face.GetTransform().SetLocalScale(glm::vec3(0.5f));
            face.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::Covering(
                std::make_shared<engine::Texture>("portrait", 128, 128, std::move(pixels))));
        });
        engine.Start(index);
        engine.Step(0.02);
    }
    ~ArenaWorld() { engine::Services::Clear(); }

    engine::Engine engine;
};

// Draws the screen camera's view through one software device, as the headless player does;
// after the first drawing a still scene uploads nothing.
void DrawFrames(benchmark::State& state) {
    engine::Texture picture("Screen", 1080, 1920);
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::ForPicture(picture);
    engine::WorldRenderer::DrawScreen(*device);
    device->FinishFrame();
    const uint64_t before = device->Uploads();
    for (auto _ : state) {
        engine::WorldRenderer::DrawScreen(*device);
        device->FinishFrame();
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(device->Uploads() - before) /
        static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void ArenaFrame(benchmark::State& state) {
    ArenaWorld world;
    DrawFrames(state);
}
BENCHMARK(ArenaFrame)->Unit(benchmark::kMillisecond);

void ScreenFrame(benchmark::State& state) {
    PhotoWorld world;
    DrawFrames(state);
}
BENCHMARK(ScreenFrame)->Unit(benchmark::kMillisecond);

void PictureThroughFourSamples(benchmark::State& state) {
    PhotoWorld world;
    engine::Camera* camera = engine::Camera::Main();
    for (auto _ : state) {
        auto target = std::make_shared<engine::RenderTexture>(1080, 1920, 24, 4);
        engine::Texture photo("Photo", 1080, 1920);
        camera->TargetTexture = target;
        camera->Render();
        target->ReadPixels(photo, 0, 0, 1080, 1920);
        camera->TargetTexture = nullptr;
        benchmark::DoNotOptimize(photo.Pixels().data());
    }
}
BENCHMARK(PictureThroughFourSamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
