/*
 * Records log lines through a sink and fails the running test for errors that nobody accounted
 * for. Each line carries a Seen flag, set on arrival by a matching expectation or later by a
 * query, and ReportUnseenErrors reads it when the capture is cleared or ends. One mutex guards the
 * lines and the expectations, since logging may come from other threads.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() : wasEnabled(engine::Debug::OutputEnabled()) {
    engine::Debug::SetOutputEnabled(false);
    sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex);
        Captured captured{{level, std::string(text)}};
        // Expectations are matched on arrival; Expect itself handles the lines already stored.
        captured.Seen = std::any_of(expected.begin(), expected.end(), [&](const std::string& e) {
            return captured.Line.Text.find(e) != std::string::npos;
        });
        lines.push_back(std::move(captured));
    });
}

LogCapture::~LogCapture() {
    // The sink goes before the final report, so that later lines are not sent to a dying object.
    engine::Debug::RemoveSink(sink);
    engine::Debug::SetOutputEnabled(wasEnabled);
    std::lock_guard lock(mutex);
    ReportUnseenErrors();
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    std::vector<LogLine> all;
    for (Captured& c : lines) {
        c.Seen = true;
        all.push_back(c.Line);
    }
    return all;
}

std::vector<std::string> LogCapture::All() const {
    std::vector<std::string> texts;
    for (auto& l : Lines()) texts.push_back(l.Text);
    return texts;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> texts;
    // Going through Lines marks lines of both levels as seen, not just the errors returned.
    for (auto& l : Lines())
        if (l.Level == engine::LogLevel::ERROR) texts.push_back(l.Text);
    return texts;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex);
    size_t count = 0;
    for (Captured& c : lines)
        if (c.Line.Text.find(text) != std::string::npos) {
            c.Seen = true;
            ++count;
        }
    return count;
}

void LogCapture::Expect(const std::string& text) {
    std::lock_guard lock(mutex);
    expected.push_back(text);
    for (Captured& c : lines)
        if (c.Line.Text.find(text) != std::string::npos) c.Seen = true;
}

// Expectations survive a clear and still cover later lines.
void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    ReportUnseenErrors();
    lines.clear();
}

void LogCapture::ReportUnseenErrors() const {
    for (Captured& c : lines)
        if (c.Line.Level == engine::LogLevel::ERROR && !c.Seen) {
            ADD_FAILURE() << "unexpected error line: " << c.Line.Text;
            // Marked so that a second report does not fail the test again for the same line.
            c.Seen = true;
        }
}

}  // namespace testing_support
