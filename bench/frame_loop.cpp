// One frame of the loop with 1,000 idle behaviours and 100 tasks waiting for the next frame.
// Reports the time per frame and the heap allocations per frame (a waiting task must not
// allocate).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"

namespace {

std::atomic<long> allocations{0};

class Idle : public engine::Behaviour {
public:
    void Update() override {}
};

engine::Task WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

void FrameWithIdleBehavioursAndWaitingTasks(benchmark::State& state) {
    engine::Engine engine;
    int index = engine.Scenes().Add("Bench", [](engine::Scene& scene) {
        for (int i = 0; i < 1000; ++i) scene.CreateObject("idle").AddComponent<Idle>();
    });
    engine.Start(index);
    auto& owner = engine.CreateObject("owner").AddComponent<Idle>();
    for (int i = 0; i < 100; ++i) owner.StartTask(WaitForever());
    for (int i = 0; i < 10; ++i) engine.Step(0.02);

    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(0.02);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(FrameWithIdleBehavioursAndWaitingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacement of the global allocator; malloc and free are its matching pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
