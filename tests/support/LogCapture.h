// Collects every debug-log line while it lives (from any thread); console output is silenced
// meanwhile so expected errors stay off the test output.
//
// An error line must be accounted for: a test either says it expects it (Expect) or looks at
// it (Errors, Lines, All, Contains and Count mark the lines they return or match). An error
// that nobody looked at fails the test when the capture ends or is cleared, so an unexpected
// error cannot pass unnoticed behind a green result.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

struct LogLine {
    engine::LogLevel Level;
    std::string Text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Texts of every line, of both levels.
    std::vector<std::string> All() const;
    std::vector<std::string> Errors() const;
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    // Error lines containing the text are expected, those written so far and those to come.
    void Expect(const std::string& text);
    // Forgets the lines so far; errors among them that nobody looked at fail the test.
    void Clear();

private:
    struct Captured {
        LogLine Line;
        bool Seen = false;
    };
    // Fails the test for each error line not looked at or expected. Needs the mutex held.
    void ReportUnseenErrors() const;

    mutable std::mutex mutex;
    mutable std::vector<Captured> lines;
    std::vector<std::string> expected;
    int sink;
    bool wasEnabled;
};

}  // namespace testing_support
