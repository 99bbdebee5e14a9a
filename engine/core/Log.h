// The debug log: info and error lines with area prefixes written by the caller.
// Output to the console can be switched off (the game does so at start); sinks always
// receive every line, so tests and the headless trace see what the game wrote.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { INFO, ERROR };

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes an info line. Safe from any thread.
    static void Log(std::string_view text);
    // Writes an error line. Safe from any thread.
    static void LogError(std::string_view text);

    // Turns console output on or off; sinks are not affected.
    static void SetOutputEnabled(bool enabled);
    static bool OutputEnabled();

    // Adds a receiver of every line; returns an id for RemoveSink. A sink must not log.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
