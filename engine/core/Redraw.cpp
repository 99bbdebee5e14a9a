/*
 * Counts marks with relaxed atomics, so a new count orders no other memory.
 */
#include "engine/core/Redraw.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> marks{0};
}

void MarkRedraw() { marks.fetch_add(1, std::memory_order_relaxed); }

uint64_t RedrawMarks() { return marks.load(std::memory_order_relaxed); }

}  // namespace engine
