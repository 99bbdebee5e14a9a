/*
 * Info and error lines both pass through one function, which prints to standard error if output is
 * on and then calls the sinks in the order they were added. One mutex guards the output switch,
 * the id counter and the sink list.
 */
#include "engine/core/Log.h"

#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool outputEnabled = true;
    int nextId = 1;
    std::vector<std::pair<int, Debug::Sink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.outputEnabled) {
        std::cerr << (level == LogLevel::ERROR ? "error: " : "") << text << '\n';
    }
    // The mutex is still held here, so a sink that calls any Debug method would lock it a second
    // time on the same thread.
    for (auto& [id, sink] : state.sinks) sink(level, text);
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::INFO, text); }

void Debug::LogError(std::string_view text) { Write(LogLevel::ERROR, text); }

void Debug::SetOutputEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().outputEnabled = enabled;
}

bool Debug::OutputEnabled() {
    std::lock_guard lock(State().mutex);
    return State().outputEnabled;
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
