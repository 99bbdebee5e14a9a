#include "support/TestWorld.h"

#include <chrono>
#include <thread>

#include "engine/core/Services.h"
#include "engine/net/WebTransport.h"
#include "support/NewRun.h"

namespace testing_support {

// Each test is a first run of the game: nothing an earlier test left in memory carries over.
TestWorld::TestWorld() {
    BeginNewRun();
    engine = std::make_unique<engine::Engine>();
}

// gtest has normally called TearDown by now, so engine is already null here; the virtual call
// cannot reach an override in a suite.
TestWorld::~TestWorld() { TearDown(); }

void TestWorld::TearDown() {
    engine.reset();
    engine::Services::Clear();
}

engine::Scene& TestWorld::StartEmptyScene(const std::string& name) {
    int index = engine->Scenes().Add(name, [](engine::Scene&) {});
    engine->Start(index);
    return *engine->ActiveScene();
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(STEP);
}

void TestWorld::StepSeconds(double seconds) { engine->Advance(seconds, STEP); }

bool TestWorld::StepUntil(const std::function<bool()>& condition, double wallSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        StepFrames(1);
        // Requests run on the transport's workers: give them time while some are under way,
        // and run at full speed while none is.
        engine::WebTransport* transport = engine::Services::Find<engine::WebTransport>();
        if (transport && !transport->IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool TestWorld::StepUntilHolds(const std::function<bool()>& holds, double gameSeconds) {
    // The limit is checked before stepping, so a gameSeconds of 0 still runs one frame.
    for (double waited = 0; !holds(); waited += STEP) {
        if (waited > gameSeconds) return false;
        StepFrames(1);
    }
    return true;
}

void TestWorld::RestartEngine() {
    engine.reset();
    BeginNewRun();
    engine = std::make_unique<engine::Engine>();
}

}  // namespace testing_support
