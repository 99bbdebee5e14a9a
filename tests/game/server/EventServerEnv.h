// What the integration suites need of the local WordPress event server: the settings file that
// eventserver/start.sh writes, and names no other run uses.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/storage/FileSystem.h"

namespace server_test {

// $RAVOK_EVENTSERVER_ENV, else $RAVOK_EVENTSERVER_DIR/env, else build/eventserver/env in the
// source tree (this file is tests/game/server/EventServerEnv.h).
inline std::filesystem::path EventServerEnvFile() {
    if (const char* file = std::getenv("RAVOK_EVENTSERVER_ENV"); file && *file) return file;
    if (const char* dir = std::getenv("RAVOK_EVENTSERVER_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "env";
    std::filesystem::path repo = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..";
    return (repo / "build" / "eventserver" / "env").lexically_normal();
}

// The KEY="value" lines of the settings file; empty when it cannot be read.
inline std::map<std::string, std::string> ReadEventServerEnv(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::optional<std::string> text = engine::FileSystem::ReadAllText(file);
    if (!text) return values;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        std::string line =
            text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() : end + 1;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values[line.substr(0, equals)] = value;
    }
    return values;
}

// A text no other run of the suites makes, for records the tests create on the server.
inline std::string UniqueMarker(const std::string& prefix) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return prefix + "-" + std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace server_test
