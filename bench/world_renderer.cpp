// What the window pays for the world each frame: the camera's view of a photo scene (the
// simulated camera picture and nine characters) drawn into a 1080 x 1920 screen picture, and a
// picture taken through a 4-sample render target.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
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
                figure.GetTransform().SetPosition(
                    {static_cast<float>(i % 3) - 1.0f, static_cast<float>(i / 3) - 1.0f,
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

void ScreenFrame(benchmark::State& state) {
    PhotoWorld world;
    engine::Texture picture("Screen", 1080, 1920);
    for (auto _ : state) {
        engine::WorldRenderer::DrawScreen(picture);
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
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
        target->Resolve();
        target->ReadPixels(photo, 0, 0, 1080, 1920);
        camera->TargetTexture = nullptr;
        benchmark::DoNotOptimize(photo.Pixels().data());
    }
}
BENCHMARK(PictureThroughFourSamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
