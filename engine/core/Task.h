// Frame tasks: C++20 coroutines that the frame loop resumes. A task runs at once up to its
// first wait; it is owned by the behaviour that started it and destroyed silently with it
// (locals destructed, nothing resumes). Every wait deregisters itself when its frame is
// destroyed, so nothing ever resumes a dead task.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Task;

namespace detail {

class WaitList;
struct TaskStatus;

// One suspended task waiting for something; lives inside the waiting coroutine's frame.
struct WaitNode {
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    virtual ~WaitNode();
    // Polled waits say here whether they may resume now.
    virtual bool Ready() const { return true; }

    std::coroutine_handle<> Handle;
    TaskStatus* Root = nullptr;  // the owned task this wait belongs to (kept alive by the frame)
    WaitList* List = nullptr;
    size_t Index = 0;
    uint64_t Frame = 0;  // the frame in which the wait began
};

// Registration list with O(1) removal; removed slots are compacted by the owner of the list.
class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    ~WaitList();
    void Add(WaitNode& node);
    void Remove(WaitNode& node);
    // Detaches and returns the node at i (nullptr for a removed slot).
    WaitNode* Take(size_t i);
    WaitNode* At(size_t i) const { return nodes[i]; }
    size_t Size() const { return nodes.size(); }
    bool Empty() const { return live == 0; }
    void Compact();
    // Moves every node into another list, keeping their order.
    void MoveAllTo(WaitList& other);

private:
    std::vector<WaitNode*> nodes;
    size_t live = 0;
};

// What handles know of an owned task: whether it ended, whether it was stopped.
struct TaskStatus {
    bool Done = false;
    bool Cancelled = false;
    WaitList Waiters;  // tasks waiting for this one (co_await TaskHandle)
};

}  // namespace detail

class [[nodiscard]] Task {
public:
    struct promise_type {
        std::shared_ptr<detail::TaskStatus> Status;  // the owning task's status
        std::coroutine_handle<> Continuation;        // set when awaited inline by another task
        bool IsRoot = false;
        bool Finished = false;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    ~Task();

    // True when the routine has run to its end (or there is none).
    bool Done() const { return !handle || handle.promise().Finished; }

    // Awaiting a task runs it as part of the awaiting task, which resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Behaviour;
    friend class TaskScheduler;
    Handle handle;
};

// A view of a task that a behaviour owns: ask whether it ended, or await it. Awaiting a task
// whose owner is destroyed first never resumes, as a waiter on a vanished routine should.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskStatus> s) : status(std::move(s)) {}
    bool IsValid() const { return status != nullptr; }
    // True once the task ended normally (an invalid handle counts as ended).
    bool Done() const { return !status || status->Done; }
    bool Cancelled() const { return status && status->Cancelled; }

    struct Awaiter : detail::WaitNode {
        explicit Awaiter(std::shared_ptr<detail::TaskStatus> target) : Target(std::move(target)) {}
        std::shared_ptr<detail::TaskStatus> Target;
        bool await_ready() const noexcept { return !Target || Target->Done; }
        void await_suspend(Task::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter(status); }

private:
    std::shared_ptr<detail::TaskStatus> status;
};

namespace detail {
// A wait for a number of seconds of one of the engine's clocks (at least until the next frame).
struct TimedWait : WaitNode {
    TimedWait(double seconds, bool unscaled) : Seconds(seconds), Unscaled(unscaled) {}
    double Seconds;
    bool Unscaled;
    double Due = 0;
    bool Ready() const override;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (at least until the next frame).
struct WaitSeconds : detail::TimedWait {
    explicit WaitSeconds(double s) : TimedWait(s, false) {}
};

// Waits this many seconds of unscaled time (at least until the next frame).
struct WaitSecondsUnscaled : detail::TimedWait {
    explicit WaitSecondsUnscaled(double s) : TimedWait(s, true) {}
};

// Resumes in the next frame, after Update.
struct NextFrame : detail::WaitNode {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : detail::WaitNode {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Resumes, after Update, in the first later frame in which the predicate holds; does not wait
// at all when it holds already.
// GCC 12 destroys a capturing lambda written inside the co_await expression twice; pass a
// named lambda (`auto ready = [p] {...}; co_await WaitUntil(ready);`) or await a function
// that returns the WaitUntil.
struct WaitUntil : detail::WaitNode {
    explicit WaitUntil(std::function<bool()> p) : Predicate(std::move(p)) {}
    std::function<bool()> Predicate;
    bool Ready() const override { return Predicate(); }
    bool await_ready() const { return Predicate(); }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Where suspended tasks wait, by the step of the frame that resumes them.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    static TaskScheduler& Current();

    void BeginFrame(uint64_t frame) { currentFrame = frame; }
    uint64_t Frame() const { return currentFrame; }
    // Step 5: waits for the next frame, for seconds, for a condition, a request or a load.
    void ResumePolled();
    // Step 8: waits for the end of the frame.
    void ResumeEndOfFrame();
    // Frees stopped tasks; called at the end of the frame when nothing runs.
    void FreeStopped();

    void WaitPolled(detail::WaitNode& node, Task::Handle h);
    void WaitEndOfFrame(detail::WaitNode& node, Task::Handle h);
    // Queues waiters whose awaited task has just ended; they resume before control returns
    // to the frame loop.
    void MakeReady(detail::WaitList& waiters);
    // Resumes a task, then every task that became ready meanwhile.
    void Resume(std::coroutine_handle<> h);
    void Stop(Task task);
    size_t WaitingCount() const;

private:
    void Register(detail::WaitList& list, detail::WaitNode& node, Task::Handle h);
    void DrainReady();
    static bool IsCancelled(const detail::WaitNode& node);

    detail::WaitList polled;
    detail::WaitList endOfFrame;
    detail::WaitList ready;
    std::vector<Task> stopped;
    uint64_t currentFrame = 0;
    bool draining = false;
    TaskScheduler* previous;
};

}  // namespace engine
