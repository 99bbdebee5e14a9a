// Where the AR kit searches camera frames for its image targets. The tracker follows targets
// on the main thread every frame; a detection (the slower search of a whole frame for the
// targets not held) runs wherever the platform can spare it, and its answer may come frames
// later, tagged with the frame it was made on. A platform installs its own with
// Services::Set<TargetDetection>(...); without one the kit detects at once, on the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/vision/GreyImage.h"
#include "engine/vision/TargetDatabase.h"
#include "engine/vision/TargetDetector.h"

namespace engine {

class TargetDetection {
public:
    virtual ~TargetDetection() = default;
    // The targets searched for; given once, before the first Start.
    virtual void Prepare(std::shared_ptr<const vision::TargetDatabase> database) = 0;
    // Whether a search is under way (none starts meanwhile).
    virtual bool Busy() const = 0;
    // Starts searching the frame, numbered as the tracker counts frames, for the targets whose
    // bits are set in wanted.
    virtual void Start(const vision::GreyImage& frame, std::int32_t number,
                       std::uint32_t wanted) = 0;
    // What the searches found since the last call, oldest first.
    virtual std::vector<vision::Detection> Take() = 0;
};

// Searches at once, on the calling thread: the same frames always give the same answers (the
// headless player, the tests).
class InlineDetection final : public TargetDetection {
public:
    void Prepare(std::shared_ptr<const vision::TargetDatabase> database) override;
    bool Busy() const override { return false; }
    void Start(const vision::GreyImage& frame, std::int32_t number, std::uint32_t wanted) override;
    std::vector<vision::Detection> Take() override;

private:
    std::shared_ptr<const vision::TargetDatabase> database;
    std::optional<vision::TargetDetector> detector;
    std::vector<vision::Detection> found;
};

// Searches on a thread of its own (the desktop): the frame is copied and the main thread goes
// on at once.
class ThreadedDetection final : public TargetDetection {
public:
    ThreadedDetection() = default;
    // Waits for a search under way and ends the thread.
    ~ThreadedDetection() override;
    ThreadedDetection(const ThreadedDetection&) = delete;
    ThreadedDetection& operator=(const ThreadedDetection&) = delete;

    void Prepare(std::shared_ptr<const vision::TargetDatabase> database) override;
    bool Busy() const override;
    void Start(const vision::GreyImage& frame, std::int32_t number, std::uint32_t wanted) override;
    std::vector<vision::Detection> Take() override;

private:
    struct Job {
        vision::GreyImage Frame;
        std::int32_t Number = 0;
        std::uint32_t Wanted = 0;
    };
    void Run();
    // Ends the thread after the search under way; what was found is dropped.
    void Stop();

    std::shared_ptr<const vision::TargetDatabase> database;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<Job> job;  // waiting for the thread or being searched
    std::vector<vision::Detection> found;
    bool stopping = false;
    std::thread thread;
};

}  // namespace engine
