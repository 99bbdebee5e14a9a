// Polls a sent request the way a frame task does, with a short sleep instead of a frame.
#pragma once

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"

namespace engine::testing {

// True once the request is done; false if it is still running after the limit.
inline bool WaitDone(const WebRequest& request,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace engine::testing
