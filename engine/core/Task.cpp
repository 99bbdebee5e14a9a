/*
 * Parks suspended coroutines in lists and resumes them from the frame loop. Awaiting registers a
 * node, which lives in the coroutine's own frame, in the polled list, the end-of-frame list or
 * another task's waiter list. A node leaves its list before its coroutine resumes. When a root
 * task ends, its waiters move to the ready list, which is drained once the running resume returns.
 */
#include "engine/core/Task.h"

#include <cassert>

#include "engine/core/Time.h"

namespace engine {
namespace detail {

WaitNode::~WaitNode() {
    if (List) List->Remove(*this);
}

WaitList::~WaitList() {
    // Nodes may outlive the list; clearing their pointers keeps their destructors from reaching
    // into it.
    for (WaitNode* node : nodes)
        if (node) node->List = nullptr;
}

void WaitList::Add(WaitNode& node) {
    assert(!node.List && "a wait is registered twice");
    node.List = this;
    node.Index = nodes.size();
    nodes.push_back(&node);
    ++live;
}

void WaitList::Remove(WaitNode& node) {
    assert(node.List == this && nodes[node.Index] == &node);
    // The slot is emptied, not erased, so the Index of other nodes and any loop over the list stay
    // valid.
    nodes[node.Index] = nullptr;
    node.List = nullptr;
    --live;
}

WaitNode* WaitList::Take(size_t i) {
    WaitNode* node = nodes[i];
    if (node) Remove(*node);
    return node;
}

void WaitList::Compact() {
    if (live == nodes.size()) return;
    // Closes the gaps in order: [A, null, B] becomes [A, B], and B's Index drops from 2 to 1.
    size_t out = 0;
    for (WaitNode* node : nodes) {
        if (!node) continue;
        node->Index = out;
        nodes[out++] = node;
    }
    nodes.resize(out);
}

void WaitList::MoveAllTo(WaitList& other) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (WaitNode* node = Take(i)) other.Add(*node);
    nodes.clear();
}

}  // namespace detail

namespace {
TaskScheduler* currentScheduler = nullptr;
// Absorbs rounding in summed frame times: a wait due at 0.1 may resume when the clock reads
// 0.0999995.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Task::~Task() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    auto& promise = handle.promise();
    // The child shares the root's status, so stopping the root also cancels waits made inside the
    // child.
    promise.Status = parent.promise().Status;
    promise.Continuation = parent;
    // Returning the handle starts the child at once, without nesting another resume call.
    return handle;
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    promise.Finished = true;
    // An inline child hands control straight back to its parent; only a root reports to its
    // waiters.
    if (promise.Continuation) return promise.Continuation;
    if (promise.IsRoot && promise.Status) {
        promise.Status->Done = true;
        TaskScheduler::Current().MakeReady(promise.Status->Waiters);
    }
    return std::noop_coroutine();
}

void TaskHandle::Awaiter::await_suspend(Task::Handle h) {
    Handle = h;
    Root = h.promise().Status.get();
    Frame = TaskScheduler::Current().Frame();
    // Registered with the awaited task, not the scheduler, so it is never polled.
    Target->Waiters.Add(*this);
}

namespace detail {
namespace {
double ClockNow(bool unscaled) {
    return unscaled ? Time::UnscaledTimeExact() : Time::GameTimeExact();
}
}  // namespace

bool TimedWait::Ready() const { return ClockNow(Unscaled) + TIME_EPSILON >= Due; }

void TimedWait::await_suspend(Task::Handle h) {
    Due = ClockNow(Unscaled) + Seconds;
    TaskScheduler::Current().WaitPolled(*this, h);
}
}  // namespace detail

void NextFrame::await_suspend(Task::Handle h) { TaskScheduler::Current().WaitPolled(*this, h); }

void EndOfFrame::await_suspend(Task::Handle h) {
    TaskScheduler::Current().WaitEndOfFrame(*this, h);
}

void WaitUntil::await_suspend(Task::Handle h) { TaskScheduler::Current().WaitPolled(*this, h); }

TaskScheduler::TaskScheduler() : previous(currentScheduler) { currentScheduler = this; }

TaskScheduler::~TaskScheduler() {
    stopped.clear();
    currentScheduler = previous;
}

TaskScheduler& TaskScheduler::Current() {
    assert(currentScheduler && "no engine is running");
    return *currentScheduler;
}

bool TaskScheduler::IsCancelled(const detail::WaitNode& node) {
    return node.Root && node.Root->Cancelled;
}

void TaskScheduler::Register(detail::WaitList& list, detail::WaitNode& node, Task::Handle h) {
    node.Handle = h;
    node.Root = h.promise().Status.get();
    node.Frame = currentFrame;
    list.Add(node);
}

void TaskScheduler::WaitPolled(detail::WaitNode& node, Task::Handle h) {
    Register(polled, node, h);
}

void TaskScheduler::WaitEndOfFrame(detail::WaitNode& node, Task::Handle h) {
    Register(endOfFrame, node, h);
}

void TaskScheduler::MakeReady(detail::WaitList& waiters) { waiters.MoveAllTo(ready); }

void TaskScheduler::ResumePolled() {
    // Waits added by resumed tasks land beyond this count and are left for a later pass.
    const size_t count = polled.Size();
    for (size_t i = 0; i < count; ++i) {
        detail::WaitNode* node = polled.At(i);
        // A wait begun in frame 7 is first considered in frame 8, even if its condition holds
        // earlier.
        if (!node || node->Frame >= currentFrame) continue;
        if (IsCancelled(*node)) {
            polled.Take(i);
            continue;
        }
        if (!node->Ready()) continue;
        // Taken first, because resuming ends the await and destroys the node.
        polled.Take(i);
        Resume(node->Handle);
    }
    polled.Compact();
}

void TaskScheduler::ResumeEndOfFrame() {
    const size_t count = endOfFrame.Size();
    for (size_t i = 0; i < count; ++i) {
        detail::WaitNode* node = endOfFrame.Take(i);
        if (!node || IsCancelled(*node)) continue;
        Resume(node->Handle);
    }
    endOfFrame.Compact();
}

void TaskScheduler::Resume(std::coroutine_handle<> h) {
    h.resume();
    DrainReady();
}

void TaskScheduler::DrainReady() {
    if (draining) return;
    draining = true;
    // Size is read anew on each pass, so waiters queued by a task resumed here run in this same
    // loop; nested calls return at the draining check.
    for (size_t i = 0; i < ready.Size(); ++i) {
        detail::WaitNode* node = ready.Take(i);
        if (!node || IsCancelled(*node)) continue;
        node->Handle.resume();
    }
    ready.Compact();
    draining = false;
}

void TaskScheduler::Stop(Task task) {
    // The flag blocks later resumes, while the frame is kept until FreeStopped: a task may be
    // stopping itself, and a running coroutine must not be destroyed.
    if (task.handle && task.handle.promise().Status) task.handle.promise().Status->Cancelled = true;
    stopped.push_back(std::move(task));
}

void TaskScheduler::FreeStopped() { stopped.clear(); }

size_t TaskScheduler::WaitingCount() const {
    size_t count = 0;
    for (size_t i = 0; i < polled.Size(); ++i) count += polled.At(i) != nullptr;
    for (size_t i = 0; i < endOfFrame.Size(); ++i) count += endOfFrame.At(i) != nullptr;
    return count;
}

}  // namespace engine
