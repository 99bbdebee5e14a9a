// Collects every debug-log line while it lives (from any thread); console output is silenced
// meanwhile so expected errors stay off the test output.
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
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    int sink;
    bool wasEnabled;
};

}  // namespace testing_support
