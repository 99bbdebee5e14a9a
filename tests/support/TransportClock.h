// A clock for the web transport that moves only when the test moves it: a stall or a deadline
// then happens when the test says so, at once, instead of after seconds of waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/net/WebTransport.h"

namespace testing_support {

class TransportClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The clock as the transport's settings take it (it may outlive this object).
    std::function<TimePoint()> Function() const {
        return [now = now] { return now->load(); };
    }
    // Moves the clock on and has the transport look at it again.
    void Advance(std::chrono::steady_clock::duration by, engine::WebTransport& transport) {
        now->store(now->load() + by);
        transport.ClockMoved();
    }

private:
    std::shared_ptr<std::atomic<TimePoint>> now =
        std::make_shared<std::atomic<TimePoint>>(std::chrono::steady_clock::now());
};

}  // namespace testing_support
