// Records every debug-log line while it lives and keeps expected errors off the console.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class LogCapture {
public:
    LogCapture() : wasOutputEnabled(Debug::OutputEnabled()) {
        Debug::SetOutputEnabled(false);
        sink = Debug::AddSink([this](LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex);
            (level == LogLevel::ERROR ? errors : infos).emplace_back(text);
        });
    }
    ~LogCapture() {
        Debug::RemoveSink(sink);
        Debug::SetOutputEnabled(wasOutputEnabled);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::lock_guard lock(mutex);
        return errors;
    }
    // Every line of either level, for checks that something never appears.
    std::vector<std::string> All() const {
        std::lock_guard lock(mutex);
        std::vector<std::string> all = infos;
        all.insert(all.end(), errors.begin(), errors.end());
        return all;
    }

private:
    bool wasOutputEnabled;
    int sink = 0;
    mutable std::mutex mutex;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
};

}  // namespace engine::testing
