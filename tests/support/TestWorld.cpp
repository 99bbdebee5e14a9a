#include "support/TestWorld.h"

#include "engine/core/Services.h"
#include "support/NewRun.h"

namespace testing_support {

// Each test is a first run of the game: nothing an earlier test left in memory carries over.
TestWorld::TestWorld() {
    BeginNewRun();
    engine = std::make_unique<engine::Engine>();
}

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

void TestWorld::RestartEngine() {
    engine.reset();
    BeginNewRun();
    engine = std::make_unique<engine::Engine>();
}

}  // namespace testing_support
