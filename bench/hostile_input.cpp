// What hostile input costs the game now that it is bounded: the largest single allocation made
// while a hostile picture is refused (the header is read first, so no decoder runs), the time
// to refuse a valid 60 MB collection answer (the transfer stops at the 2 MB cap, nothing is
// parsed), and the e-mail check on the worst texts the field takes.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Services.h"
#include "engine/net/Network.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransport.h"
#include "engine/render/PictureDecoder.h"
#include "game/server/EmailPattern.h"
#include "tests/engine/render/HostilePictures.h"

// Every allocation of the program passes here, so the largest one while a picture is refused
// can be read back.
namespace {
std::atomic<std::size_t> largestAllocation{0};
}

// Counting replacement of the global allocator; malloc and free are its matching pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    for (std::size_t seen = largestAllocation; size > seen;)
        if (largestAllocation.compare_exchange_weak(seen, size)) break;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void RefuseHostilePicture(benchmark::State& state, std::vector<uint8_t> bytes) {
    const engine::PictureLimits phone{8192, engine::PictureLimits::OUTSIDE_MAX_PIXELS};
    std::size_t largest = 0;
    for (auto _ : state) {
        largestAllocation = 0;
        std::string refusal;
        benchmark::DoNotOptimize(engine::DecodeOutsidePicture(bytes, "hostile", phone, refusal));
        largest = std::max<std::size_t>(largest, largestAllocation);
    }
    state.counters["largest_allocation_bytes"] = static_cast<double>(largest);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(RefuseHostilePicture, png_32768x32768, testing_support::ClaimedPng(32768, 32768));
BENCHMARK_CAPTURE(RefuseHostilePicture, jpeg_65500x37000,
                  testing_support::ClaimedJpeg(65500, 37000));
BENCHMARK_CAPTURE(RefuseHostilePicture, gif_65535x65535, testing_support::ClaimedGif());
BENCHMARK_CAPTURE(RefuseHostilePicture, xcf, testing_support::ClaimedXcf());

// A local server answering with a valid 60 MB destinations list.
void RefuseLargeAnswer(benchmark::State& state) {
    std::string record = R"({"id":1,"title":{"rendered":"Shopping"},"destinos_ravok_banner":""},)";
    std::string answer = "[";
    while (answer.size() < 60u * 1024 * 1024) answer += record;
    answer.back() = ']';
    httplib::Server server;
    server.Get("/destinos", [&](const httplib::Request&, httplib::Response& res) {
        // Not a JSON type, so the server sends it as it is: the figure is the game's refusal,
        // not the server compressing 60 MB first.
        res.set_content(answer, "application/octet-stream");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::Services::Set(
        std::make_unique<engine::Network>(engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA));
    engine::Services::Set(std::make_unique<engine::WebTransport>());
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/destinos";
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(url);
        request->SetMaxBodyBytes(engine::WebLimits::MAX_COLLECTION_BYTES);
        request->Send();
        while (!request->IsDone()) std::this_thread::yield();
        if (!request->IsNetworkError()) state.SkipWithError("the answer was taken in");
    }
    engine::Services::Clear();
    server.stop();
    thread.join();
}
BENCHMARK(RefuseLargeAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Texts of the longest length the field takes that make a backtracking pattern work hardest.
void CheckEmail(benchmark::State& state, std::string text) {
    for (auto _ : state) benchmark::DoNotOptimize(game::EmailPattern::IsEmail(text));
    state.counters["characters"] = static_cast<double>(text.size());
}
std::string Repeated(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() + piece.size() <= length) text += piece;
    return text;
}
BENCHMARK_CAPTURE(CheckEmail, a_dot_254, Repeated("a.", 254))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CheckEmail, at_a_dot_254, "a@" + Repeated("a.", 251) + "!")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CheckEmail, a_dash_254, Repeated("a-", 240) + "@a.a.a.a.a.a!")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CheckEmail, letters_254, std::string(253, 'a') + "@")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CheckEmail, a_dot_32k_refused, Repeated("a.", 32768))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
