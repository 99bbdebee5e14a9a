// A fixture that boots an engine with the fixed clock, collects log lines and steps frames or
// seconds by hand. Suites add the scenes and services they need.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
protected:
    static constexpr double STEP = 0.02;

    TestWorld();
    ~TestWorld() override;
    // Ends the engine before the fixture's own members go, so OnDestroy may still use them.
    void TearDown() override;

    engine::Engine& Engine() { return *engine; }
    // Adds an empty scene to the build list and loads it, so objects can be created.
    engine::Scene& StartEmptyScene(const std::string& name = "Test");
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    // Steps frames until the condition holds, giving worker threads (requests, file reads) real
    // time between frames; false when it still does not hold after that many seconds of wall
    // time.
    bool StepUntil(const std::function<bool()>& condition, double wallSeconds = 10);
    // Steps frames until the condition holds; false when it still does not after that many
    // seconds of game time (for what the game's own clock must bring about in time).
    bool StepUntilHolds(const std::function<bool()>& holds, double gameSeconds);
    // Destroys the engine and makes a new one (services stay installed): a new run of the game,
    // which forgets what the last run kept in memory.
    void RestartEngine();

    LogCapture Log;

private:
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
