// A fixture that boots an engine with the fixed clock, collects log lines and steps frames or
// seconds by hand. Suites add the scenes and services they need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

struct LogLine {
    engine::LogLevel Level;
    std::string Text;
};

// Collects every debug-log line while it lives; console output is silenced meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    std::vector<std::string> Texts() const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    int sink;
    bool wasEnabled;
};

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
    // Destroys the engine and makes a new one (services stay installed).
    void RestartEngine();

    LogCapture Log;

private:
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
