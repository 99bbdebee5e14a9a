#include "support/TestWorld.h"

#include <algorithm>

#include "engine/core/Services.h"

namespace testing_support {

LogCapture::LogCapture() : wasEnabled(engine::Debug::OutputEnabled()) {
    engine::Debug::SetOutputEnabled(false);
    sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    engine::Debug::RemoveSink(sink);
    engine::Debug::SetOutputEnabled(wasEnabled);
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.Text.find(text) != std::string::npos;
    }));
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (auto& l : lines) texts.push_back(l.Text);
    return texts;
}

TestWorld::TestWorld() : engine(std::make_unique<engine::Engine>()) {}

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
    engine = std::make_unique<engine::Engine>();
}

}  // namespace testing_support
