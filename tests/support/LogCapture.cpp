#include "support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() : wasEnabled(engine::Debug::OutputEnabled()) {
    engine::Debug::SetOutputEnabled(false);
    sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    engine::Debug::RemoveSink(sink);
    engine::Debug::SetOutputEnabled(wasEnabled);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> LogCapture::All() const {
    std::vector<std::string> texts;
    for (auto& l : Lines()) texts.push_back(l.Text);
    return texts;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> texts;
    for (auto& l : Lines())
        if (l.Level == engine::LogLevel::ERROR) texts.push_back(l.Text);
    return texts;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
    auto all = Lines();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const LogLine& l) {
        return l.Text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace testing_support
